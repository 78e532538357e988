/*
 * Turns a frame number into a cell of the texture grid and advances that number over time by the
 * mode bits. Update adds time and takes one step per whole frame time, turning, stopping or
 * letting the number run past an end. It then hands the result to SetFrame, which wraps it into
 * range and sets the texture coordinates through the Sprite base. Play, SetMode and Rewind jump to
 * an end frame.
 */
#include "render/Animation.h"

#include <cmath>
#include <cstdint>

namespace pr {

Animation::Animation(Texture* texture, int frames, float fps, float x, float y, float w, float h)
    : Sprite(texture, x, y, w, h), frameCount_(frames > 0 ? frames : 1)
{
    // A negative fps gives a negative frame time, which Update never steps.
    if (fps != 0.0f)
        secondsPerFrame_ = 1.0f / fps;
    SetHotSpot(w / 2.0f, h / 2.0f);
    // Without a texture SetFrame returns early, so the frame stays -1.
    SetFrame(0);
}

Animation::Animation(const ph::string& textureName, bool flag) : Sprite(textureName, flag) {}

void Animation::SetFrame(int frame)
{
    if (!texture_)
        return;
    // Example with 8 frames: -1 % 8 is -1 in C++, and adding 8 gives 7.
    int n = frame % frameCount_;
    if (n < 0)
        n += frameCount_;
    currentFrame_ = n;

    // Frames per grid row. A frame narrower than one pixel (or NaN, or wider
    // than the image) gives 0: every frame then shows the first cell.
    const int32_t imageWidth = texture_->GetImageWidth();
    int32_t columns = 0;
    if (texW_ >= 1.0f && texW_ <= static_cast<float>(imageWidth))
        columns = imageWidth / static_cast<int32_t>(texW_);
    const int32_t column = columns > 0 ? n % columns : 0;
    const int32_t row = columns > 0 ? n / columns : 0;

    const float left = (static_cast<float>(column) * texW_ + texX_) / textureWidth_;
    const float top = (static_cast<float>(row) * texH_ + texY_) / textureHeight_;
    ApplyTextureCoordinates(left, top, left + texW_ / textureWidth_, top + texH_ / textureHeight_);
}

void Animation::Update(float dt)
{
    if (!playing_ || !std::isfinite(dt))
        return;
    // 64 bits: a looping animation counts on past its last frame within one
    // update before SetFrame wraps it.
    int64_t frame = currentFrame_;
    elapsed_ += dt;
    if (!(secondsPerFrame_ > 0.0f && std::isfinite(secondsPerFrame_)))
        return;
    int steps = 0;
    // Example at 10 frames per second with 0.25 s elapsed: two steps are taken and 0.05 s is
    // carried into the next call.
    while (secondsPerFrame_ <= elapsed_) {
        if (++steps > kMaxStepsPerUpdate) {
            elapsed_ = std::isfinite(elapsed_) ? std::fmod(elapsed_, secondsPerFrame_) : 0.0f;
            break;
        }
        elapsed_ -= secondsPerFrame_;
        const int64_t next = frame + direction_;
        // Only an exact hit on N or -1 is tested; a mode that runs on lets the number pass the
        // end, and the final modulo plus SetFrame's negative case wrap it.
        if (next == frameCount_) {
            // Modes 2, 6 and 7 turn at the last frame, 0 and 3 stop there, and the rest run on.
            if ((mode_ & 6) == 6 || mode_ == ANIM_PINGPONG) {
                direction_ = static_cast<int8_t>(-direction_);
            } else if ((mode_ & 3) == 3 || mode_ == 0) {
                // Breaking before the frame moves leaves the end frame shown.
                playing_ = false;
                break;
            }
        } else if (next < 0) {
            // Modes 3, 6 and 7 turn at frame 0, 1 and 2 stop there, and the rest run on.
            if ((mode_ & 6) == 6 || mode_ == (ANIM_REVERSE | ANIM_PINGPONG)) {
                direction_ = static_cast<int8_t>(-direction_);
            } else if ((mode_ & ANIM_PINGPONG) != 0 || mode_ == ANIM_REVERSE) {
                playing_ = false;
                break;
            }
        }
        frame += direction_;
    }
    if (frame != currentFrame_)
        SetFrame(static_cast<int>(frame % frameCount_));
}

void Animation::Play()
{
    elapsed_ = 0.0f;
    playing_ = true;
    const bool reverse = (mode_ & ANIM_REVERSE) != 0;
    direction_ = reverse ? -1 : 1;
    SetFrame(reverse ? frameCount_ - 1 : 0);
}

void Animation::SetMode(int mode)
{
    mode_ = mode;
    const bool reverse = (mode_ & ANIM_REVERSE) != 0;
    direction_ = reverse ? -1 : 1;
    SetFrame(reverse ? frameCount_ - 1 : 0);
}

void Animation::Rewind(bool toLast)
{
    SetFrame(toLast ? frameCount_ - 1 : 0);
}

void Animation::SetTextureRect(float x, float y, float w, float h)
{
    Sprite::SetTextureRect(x, y, w, h);
    // Re-running SetFrame moves the current frame's cell to match the new rectangle and origin.
    SetFrame(currentFrame_);
}

} // namespace pr
