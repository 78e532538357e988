/*
 * Builds a grid of nodes over an animation frame and draws each cell between four neighbouring
 * nodes as one textured quad. The constructor fixes every node's texture coordinate once.
 * setDisplacement moves only the local position, UpdateTransform copies positions through the
 * world matrix into the drawn positions, and Draw reads only those drawn positions. A displacement
 * therefore reaches the screen only after a transform update that gets past the base class.
 */
#include "game/scenery/DistortionMesh.h"

#include "engine/Engine_Impl.h"
#include "foundation/Log.h"
#include "foundation/Matrix.h"
#include "render/Animation.h"
#include "render/QuadPlacement.h"

#include <cmath>

namespace gf {
namespace {

// The size of one cell along a direction of `nodes` nodes. Fewer than two
// nodes make no cell: 0 rather than a division by zero.
float CellSize(float length, int nodes)
{
    // A length of 300 over 4 nodes gives cells of 100.
    return nodes >= 2 ? length / static_cast<float>(nodes - 1) : 0.0f;
}

} // namespace

DistortionMesh::DistortionMesh(pr::Animation* image, int rows, int cols)
{
    // The animation is set even when the grid is then refused, so an empty mesh still holds its
    // image.
    SetAnimation(image);
    // A grid that is not built keeps the size 0 x 0, not the size asked for:
    // whatever walks the rows and columns then walks nothing.
    if (!image || rows < 1 || cols < 1)
        return;
    // The product is taken in 64 bits: 65536 x 65536 nodes would overflow int before the
    // comparison.
    if (static_cast<int64_t>(rows) * cols > kMaxNodes) {
        PH_LOG(ph::kLogError) << "DistortionMesh: a grid of " << rows << " x " << cols
                              << " nodes is too large; it stays empty";
        return;
    }
    rows_ = rows;
    cols_ = cols;
    const float width = image->GetWidth();
    const float height = image->GetHeight();
    // Cells divide the frame between the nodes: a frame 128 wide over 5 columns gives cells of 32,
    // and the last column sits at 128.
    cellWidth_ = CellSize(width, cols);
    cellHeight_ = CellSize(height, rows);
    // The texture's surface, or the frame itself when there is no texture.
    float textureWidth = std::trunc(width);
    float textureHeight = std::trunc(height);
    if (const pr::Texture* texture = image->GetTexture()) {
        textureWidth = static_cast<float>(texture->GetSurfaceWidth());
        textureHeight = static_cast<float>(texture->GetSurfaceHeight());
    }
    // Texture coordinates are pixels over the surface size: on a 256-wide surface, the node at x
    // 128 gets u 0.5. A surface of size 0 gives 0 rather than a division by zero.
    const float scaleU = textureWidth > 0.0f ? 1.0f / textureWidth : 0.0f;
    const float scaleV = textureHeight > 0.0f ? 1.0f / textureHeight : 0.0f;

    nodes_.resize(static_cast<size_t>(rows) * cols);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            Node& node = nodes_[static_cast<size_t>(row) * cols + col];
            node.position = GridPoint(row, col);
            node.texture = ph::Vector<float>(node.position.x * scaleU, node.position.y * scaleV);
            node.drawn = node.position;
        }
    }
}

DistortionMesh::~DistortionMesh() = default;

ph::Vector<float> DistortionMesh::GridPoint(int row, int col) const
{
    return ph::Vector<float>(static_cast<float>(col) * cellWidth_, static_cast<float>(row) * cellHeight_);
}

void DistortionMesh::setDisplacement(int row, int col, float dx, float dy)
{
    setDisplacement(row, col, dx, dy, kFromGridPoint);
}

void DistortionMesh::setDisplacement(int row, int col, float dx, float dy, int reference)
{
    if (nodes_.empty() || !Contains(row, col))
        return;
    ph::Vector<float> origin;
    // Any reference other than these two leaves origin at its default (0, 0), the top-left grid
    // point, so dx and dy become the position itself.
    if (reference == kFromGridPoint) {
        origin = GridPoint(row, col);
    } else if (reference == kFromCentre) {
        // The centre of the grid: for 3 x 5 nodes with cells of 32, (64, 32).
        origin = ph::Vector<float>(static_cast<float>(cols_ - 1) * cellWidth_ / 2.0f,
                                   static_cast<float>(rows_ - 1) * cellHeight_ / 2.0f);
    }
    nodes_[static_cast<size_t>(row) * cols_ + col].position = ph::Vector<float>(origin.x + dx, origin.y + dy);
    // Only the local position changes here; drawn keeps its old value until UpdateTransform
    // recomputes it.
    transformDirty_ = true;
}

ph::Vector<float> DistortionMesh::GetNodePosition(int row, int col) const
{
    if (nodes_.empty() || !Contains(row, col))
        return ph::Vector<float>();
    return nodes_[static_cast<size_t>(row) * cols_ + col].position;
}

ph::Vector<float> DistortionMesh::GetTextureCoordinate(int row, int col) const
{
    if (nodes_.empty() || !Contains(row, col))
        return ph::Vector<float>();
    return nodes_[static_cast<size_t>(row) * cols_ + col].texture;
}

ph::Vector<float> DistortionMesh::GetDrawnPosition(int row, int col) const
{
    if (nodes_.empty() || !Contains(row, col))
        return ph::Vector<float>();
    return nodes_[static_cast<size_t>(row) * cols_ + col].drawn;
}

bool DistortionMesh::UpdateTransform(int frameStamp)
{
    // When the base class does not update, the drawn positions stay as they were.
    if (!SpriteElement::UpdateTransform(frameStamp))
        return false;
    for (Node& node : nodes_)
        node.drawn = ph::Matrix::Transform(node.position, worldMatrix_);
    return true;
}

void DistortionMesh::Draw()
{
    // A cell needs two nodes in each direction, so a single row or column draws nothing.
    if (!animation_ || nodes_.empty() || rows_ < 2 || cols_ < 2)
        return;
    const float opacity = GetEffectiveOpacity();
    if (opacity < pr::kMinimumDrawnOpacity)
        return;
    Engine_Impl* engine = Engine_Impl::Instance();
    if (!engine)
        return;

    Engine_Quad quad = animation_->GetRenderQuad();
    // One colour, scaled by the effective opacity, is shared by all four vertices of every cell.
    const uint32_t color = (spriteFlags_ & kHasBlendColor) ? blendColor_ : quad.v[0].col;
    const uint32_t packed = pr::ScaleAlpha(color, opacity);
    for (Engine_Vertex& vertex : quad.v)
        vertex.col = packed;

    const size_t cols = static_cast<size_t>(cols_);
    for (int row = 0; row < rows_ - 1; ++row) {
        for (int col = 0; col < cols_ - 1; ++col) {
            // With 3 columns, the cell at row 0, column 1 uses nodes 1, 2, 5 and 4.
            const size_t n = static_cast<size_t>(row) * cols + col;
            // Clockwise from the top-left, as every quad.
            const Node* corners[4] = {&nodes_[n], &nodes_[n + 1], &nodes_[n + cols + 1], &nodes_[n + cols]};
            // Only position and texture coordinate change per cell; every other field of the
            // animation's quad is kept for each cell.
            for (int i = 0; i < 4; ++i) {
                quad.v[i].x = corners[i]->drawn.x;
                quad.v[i].y = corners[i]->drawn.y;
                quad.v[i].tx = corners[i]->texture.x;
                quad.v[i].ty = corners[i]->texture.y;
            }
            engine->Gfx_RenderQuad(&quad);
        }
    }
}

} // namespace gf
