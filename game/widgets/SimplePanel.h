#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "game/widgets/VantryGUIElement.h"

#include <cstdint>

namespace pr {
class Animation;
} // namespace pr

// A rectangle over the panel's bounds, filled with a colour (solid) or
// covered with an image (textured) tinted by that colour. A panel with an
// image is hit only where the image is not transparent; a suspended panel is
// still hit.
class SimplePanel : public VantryGUIElement {
public:
    enum : uint32_t {
        kSolid = 0x2,
        kTextured = 0x4,
    };

    // Solid white, no image, empty bounds.
    explicit SimplePanel(const ph::string& name);
    ~SimplePanel() override;

    void Draw() override;
    bool HitTest(float x, float y) override;

    // The named image becomes the background; an empty bounds width or
    // height takes the image's. Marks the panel textured.
    void SetBgTexture(const ph::string& textureName);
    pr::Animation* GetBgTexture() const { return background_.Get(); }
    // Marks the panel solid with ((a * 256 + r) * 256 + g) * 256 + b.
    void SetBgColor(int a, int r, int g, int b);
    uint32_t GetBgColor() const { return color_; }
    uint32_t GetPanelFlags() const { return panelFlags_; }

private:
    uint32_t panelFlags_ = kSolid;
    uint32_t color_ = 0xFFFFFFFFu;
    ph::Pointer<pr::Animation> background_;
};

// Panels for scripts, handed to the current autorelease pool: they live on
// only as a child of something. Bounds (0, 0, width, height).
// The colour components come in the order r, g, b, a here.
SimplePanel* CreateSimplePanelSolid(const ph::string& name, float width, float height, int r,
                                    int g, int b, int a);
SimplePanel* CreateSimplePanelTextured(const ph::string& name, float width, float height,
                                       const ph::string& textureName);
