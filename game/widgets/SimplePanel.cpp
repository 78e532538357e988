/*
 * Draws a rectangle as a solid fill or as an image quad tinted by a colour, and hit-tests against
 * the image's pixels. The setters only store flags, colour and image. Draw chooses the path from
 * them each frame, and HitTest maps the point into local space through the inverse world matrix.
 */
#include "game/widgets/SimplePanel.h"

#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Matrix.h"
#include "render/Animation.h"
#include "render/FillRect.h"
#include "render/QuadPlacement.h"

SimplePanel::SimplePanel(const ph::string& name)
{
    SetName(name);
}

SimplePanel::~SimplePanel() = default;

void SimplePanel::SetBgTexture(const ph::string& textureName)
{
    background_ = ph::AdoptReference(new pr::Animation(textureName, false));
    ph::Rect_t<float> bounds = bounds_;
    // Bounds (0, 0, 0, 50) with a 64 x 32 image become (0, 0, 64, 50).
    if (bounds.width == 0.0f)
        bounds.width = background_->GetWidth();
    if (bounds.height == 0.0f)
        bounds.height = background_->GetHeight();
    SetBounds(bounds);
    panelFlags_ |= kTextured;
}

void SimplePanel::SetBgColor(int a, int r, int g, int b)
{
    panelFlags_ |= kSolid;
    color_ = ComposeColor(a, r, g, b);
}

void SimplePanel::Draw()
{
    const float opacity = GetEffectiveOpacity();
    if (opacity < pr::kMinimumDrawnOpacity)
        return;
    // With the flag set but no image, the panel falls back to a plain fill.
    const bool textured = (panelFlags_ & kTextured) && background_;
    uint32_t color = textured ? background_->GetColor() : 0;
    // While kSolid is set, as it is from construction, the panel colour replaces the image's own
    // colour as the tint.
    if (panelFlags_ & kSolid)
        color = color_;
    color = ScaleAlpha(color, opacity);

    if (!textured) {
        pr::FillRect(screenRect_, color);
        return;
    }
    Engine_Impl* engine = Engine_Impl::Instance();
    if (!engine)
        return;
    Engine_Quad quad;
    background_->GetQuad(&quad);
    pr::PlaceQuad(quad, screenRect_, color);
    engine->Gfx_RenderQuad(&quad);
}

bool SimplePanel::HitTest(float x, float y)
{
    const ph::Vector<float> point(x, y);
    if (!screenRect_.Contains(point))
        return false;
    // Without an image the whole screen rectangle hits; suspension is not checked here.
    if (!background_)
        return true;
    // A flattened panel (a scale of 0) covers no pixel of its image.
    if (!worldMatrix_.IsInvertible())
        return false;
    const ph::Vector<float> local = ph::Matrix::Transform(point, worldMatrix_.Inverse());
    return background_->TestPoint(local.x, local.y);
}

SimplePanel* CreateSimplePanelSolid(const ph::string& name, float width, float height, int r,
                                    int g, int b, int a)
{
    SimplePanel* panel = new SimplePanel(name);
    panel->SetBounds(ph::Rect_t<float>(0.0f, 0.0f, width, height));
    // The r, g, b, a parameters are passed on in SetBgColor's a, r, g, b order.
    panel->SetBgColor(a, r, g, b);
    return ph::Autorelease(panel);
}

SimplePanel* CreateSimplePanelTextured(const ph::string& name, float width, float height,
                                       const ph::string& textureName)
{
    SimplePanel* panel = new SimplePanel(name);
    panel->SetBounds(ph::Rect_t<float>(0.0f, 0.0f, width, height));
    panel->SetBgTexture(textureName);
    return ph::Autorelease(panel);
}
