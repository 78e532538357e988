/*
 * Implements a textured push button. The constructor adds the title and hint fields as children,
 * and SetMode cuts the texture into stacked frames. update picks the frame from the enabled,
 * pressed and hovered state, and UpdateTransform caches the texture's four corners in world space.
 * Draw places the quad on those corners, and HitTest maps the point back through the inverse world
 * matrix. Changing the texture or mode sets transformDirty_, so the corners are recomputed at the
 * next transform update.
 */
#include "framework/widgets/Button.h"

#include "engine/Engine_Impl.h"
#include "foundation/Matrix.h"
#include "framework/widgets/TextField.h"
#include "render/Animation.h"
#include "render/QuadPlacement.h"
#include "render/RenderContext.h"
#include "render/Texture.h"

namespace wf {

Button::Button(const ph::string& name, const ph::string& textureName)
    : title_(ph::AdoptReference(new TextField)), hint_(ph::AdoptReference(new TextField))
{
    SetName(name);
    if (!textureName.empty()) {
        // The texture must exist before SetMode, which lays out frames only for a loaded texture.
        // Because mode_ starts as single-image, SetMode sees four-state as a real change and does
        // not return early.
        SetTexture(textureName);
        SetMode(kButtonModeFourStates);
    }
    Add(title_.Get());
    Add(hint_.Get());
    hint_->Hide();
}

Button::~Button() = default;

void Button::SetTexture(const ph::string& textureName)
{
    texture_ = ph::AdoptReference(new pr::Animation(textureName, false));
    transformDirty_ = true;
}

void Button::SetTexture(pr::Animation* animation)
{
    texture_ = animation;
    transformDirty_ = true;
}

void Button::SetMode(int mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    pr::Texture* texture = texture_ ? texture_->GetTexture() : nullptr;
    if (!texture)
        return;
    const int w = texture->GetImageWidth();
    const int h = texture->GetImageHeight();
    float frameHeight;
    int frames;
    if (mode == kButtonModeFourStates) {
        frames = 4;
        frameHeight = static_cast<float>(h / 4);
    } else if (mode == kButtonModeSingleImage) {
        frames = 1;
        frameHeight = static_cast<float>(h);
    } else {
        return;
    }
    const float hotX = static_cast<float>(w / 2);
    // Example: a 64×256 image in four-state mode gives frames 64×64 and a hot spot of (32, 32),
    // the centre of the first frame. Integer division drops remainders, so a height of 258 still
    // gives 64.
    const float hotY = static_cast<float>(mode == kButtonModeFourStates ? h / 8 : h / 2);
    texture_->SetFrames(frames);
    texture_->SetTextureRect(0.0f, 0.0f, static_cast<float>(w), frameHeight);
    texture_->SetHotSpot(hotX, hotY);
    SetHotSpot(hotX, hotY);
    texture_->SetFrame(0);
    transformDirty_ = true;
}

ph::string Button::GetTitle() const
{
    return title_->GetText();
}

void Button::SetTitle(const ph::string& title)
{
    title_->SetText(title);
}

bool Button::update(float dt)
{
    hint_->SetVisible(IsEnabled() && IsHovered());
    if (texture_) {
        int frame = 0;
        // Disabled wins over pressed, and pressed wins over hovered; the indices follow the
        // four-state stacking order.
        if (!IsEnabled())
            frame = 3;
        else if (IsLeftPressed())
            frame = 2;
        else if (IsHovered())
            frame = 1;
        if (frame != texture_->GetFrame())
            texture_->SetFrame(frame);
    }
    return GUIControl::update(dt);
}

bool Button::UpdateTransform(int frameStamp)
{
    const bool changed = GUIControl::UpdateTransform(frameStamp);
    // Corners are recomputed only when the base reports a changed transform; they start in the
    // texture's local space with the origin at (0, 0).
    if (changed && texture_) {
        const float width = texture_->GetWidth();
        const float height = texture_->GetHeight();
        corners_[0] = ph::Vector<float>(0.0f, 0.0f);
        corners_[1] = ph::Vector<float>(width, 0.0f);
        corners_[2] = ph::Vector<float>(width, height);
        corners_[3] = ph::Vector<float>(0.0f, height);
        ph::Matrix::TransformPoints(corners_, worldMatrix_);
    }
    return changed;
}

void Button::Draw()
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    Engine_Impl* engine = Engine_Impl::Instance();
    if (texture_ && engine) {
        // Opaque white scaled by the effective opacity tints the quad, so fading the element fades
        // the button.
        const uint32_t color = pr::ScaleAlpha(0xFFFFFFFFu, GetEffectiveOpacity());
        Engine_Quad quad = texture_->GetRenderQuad();
        pr::PlaceQuad(quad, corners_, color);
        engine->Gfx_RenderQuad(&quad);
    }
    if (context)
        context->ResetClipRect();
}

bool Button::HitTest(float x, float y)
{
    if (!texture_)
        return false;
    // A flattened button covers no area.
    if (!worldMatrix_.IsInvertible())
        return false;
    // The point goes into the texture's local space so that TestPoint can check it against the
    // image.
    const ph::Vector<float> local =
        ph::Matrix::Transform(ph::Vector<float>(x, y), worldMatrix_.Inverse());
    return texture_->TestPoint(local.x, local.y);
}

} // namespace wf
