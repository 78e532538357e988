/*
 * Holds each cursor's drawing state and the static drawing routine. The constructor starts every
 * cursor with the platform arrow as its system cursor. Draw reads the animation, angle and flags
 * directly from the cursor it is given.
 */
#include "framework/widgets/Cursor.h"

#include "platform/Cursor.h"
#include "render/Animation.h"

namespace wf {
namespace {

// Display mode 4's picture: smaller, below and to the right of the arrow.
constexpr float kBesideOffsetX = 20.0f;
constexpr float kBesideOffsetY = 15.0f;
constexpr float kBesideScale = 0.7f;

} // namespace

Cursor::Cursor() : systemCursor_(platform::Cursor::Arrow()) {}

Cursor::~Cursor() = default;

void Cursor::SetAnimation(pr::Animation* animation)
{
    animation_ = animation;
}

void Cursor::Draw(int kind, Cursor* cursor, float x, float y)
{
    if (!cursor || !cursor->animation_)
        return;
    pr::Animation& animation = *cursor->animation_;
    if (kind == 1) {
        animation.RenderTransformed(x, y, cursor->angle_, 1.0f, 1.0f);
    } else if (kind == 4 && (cursor->flags_ & kDrawBesideSystemArrow)) {
        animation.RenderTransformed(x + kBesideOffsetX, y + kBesideOffsetY, cursor->angle_,
                                    kBesideScale, kBesideScale);
    }
}

} // namespace wf
