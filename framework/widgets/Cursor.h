#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>

namespace platform {
class Cursor;
} // namespace platform

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// A named mouse cursor drawn by the game itself: an animation placed with its
// hot spot on the mouse, turned by an angle, and the system cursor that goes
// with it. The application draws it every frame in its cursor display mode.
class Cursor : public ph::RefCounter {
public:
    enum : uint32_t {
        // Display mode 4 also draws the picture, smaller, beside the system
        // arrow.
        kDrawBesideSystemArrow = 0x1,
    };

    Cursor();
    ~Cursor() override;

    // How the picture is drawn for each cursor display mode (x, y: the
    // mouse): mode 1 at full size with the hot spot on the mouse; mode 4,
    // when the flag allows, at 70 % size 20 pixels right of and 15 below the
    // mouse; every other mode draws nothing. Nothing for a null cursor or
    // one without an animation.
    static void Draw(int kind, Cursor* cursor, float x, float y);

    ph::string GetName() const { return name_; }
    void SetName(const ph::string& name) { name_ = name; }
    // Radians.
    float GetAngle() const { return angle_; }
    void SetAngle(float angle) { angle_ = angle; }
    pr::Animation* GetAnimation() const { return animation_.Get(); }
    void SetAnimation(pr::Animation* animation);
    // Shown over the window in display mode 3. Not owned: the platform's
    // cursors live for the whole process.
    platform::Cursor* GetSystemCursor() const { return systemCursor_; }
    void SetSystemCursor(platform::Cursor* cursor) { systemCursor_ = cursor; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    // Mode 4 is there to show the picture beside the arrow, so it does
    // unless a cursor turns it off.
    uint32_t flags_ = kDrawBesideSystemArrow;
    ph::Pointer<pr::Animation> animation_;
    platform::Cursor* systemCursor_;
    ph::string name_;
    float angle_ = 0.0f;
};

} // namespace wf
