#pragma once

#include "foundation/Vector.h"
#include "framework/SpriteElement.h"

#include <cstdint>
#include <vector>

namespace pr {
class Animation;
} // namespace pr

namespace gf {

// A sprite element drawn as a grid of textured quads, one per cell, so that
// every grid node can be moved on its own (ripples, flags, cloth).
//
// Node (row, col) starts at its grid point (col x cell width, row x cell
// height); the grid spans the animation's frame size and maps the texture
// from its top-left corner. Nodes live in the element's own pixels; the
// drawn positions follow the world transform at each transform update.
class DistortionMesh : public wf::SpriteElement {
public:
    // Where setDisplacement measures from.
    enum Reference : int32_t {
        kFromGridPoint = 0,
        kFromTopLeft = 1, // and every value not listed here
        kFromCentre = 2,
    };

    // Without an image, with fewer than one row or column or with more than
    // kMaxNodes nodes, the grid is empty: 0 rows and 0 columns, whatever was
    // asked. A grid of one row or one column has no cells (nothing is drawn)
    // and a cell size of 0 along that direction.
    DistortionMesh(pr::Animation* image, int rows, int cols);
    ~DistortionMesh() override;

    void Draw() override;
    bool UpdateTransform(int frameStamp) override;

    // The node's position becomes its grid point plus (dx, dy). A node
    // outside the grid is left alone.
    void setDisplacement(int row, int col, float dx, float dy);
    void setDisplacement(int row, int col, float dx, float dy, int reference);

    int GetRows() const { return rows_; }
    int GetCols() const { return cols_; }
    float GetCellWidth() const { return cellWidth_; }
    float GetCellHeight() const { return cellHeight_; }
    bool HasNodes() const { return !nodes_.empty(); }
    // In the element's own pixels; (0, 0) outside the grid.
    ph::Vector<float> GetNodePosition(int row, int col) const;
    ph::Vector<float> GetTextureCoordinate(int row, int col) const;
    // On the screen, as of the last transform update.
    ph::Vector<float> GetDrawnPosition(int row, int col) const;

    // Grids beyond this many nodes are refused (left empty).
    static constexpr int kMaxNodes = 1 << 18;

protected:
    struct Node {
        ph::Vector<float> position;
        ph::Vector<float> texture;
        ph::Vector<float> drawn;
    };

    bool Contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    ph::Vector<float> GridPoint(int row, int col) const;

    int32_t rows_ = 0;
    int32_t cols_ = 0;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    // Row-major, always rows_ x cols_.
    std::vector<Node> nodes_;
};

} // namespace gf
