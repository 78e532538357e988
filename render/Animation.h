#pragma once

#include "render/Sprite.h"

#include <cstdint>

namespace pr {

// Play mode flags; any combination is a mode (0 to 7).
enum AnimationMode {
    ANIM_REVERSE = 0x1,  // runs from the last frame backward
    ANIM_PINGPONG = 0x2, // turns back at an end instead of stopping or wrapping
    ANIM_LOOP = 0x4,     // wraps at an end instead of stopping
};

// A sprite whose texture rectangle steps through equally sized frames laid
// out on the texture in a grid: frame n lies in column n mod C and row n div
// C, C being how many frame widths fit across the image, starting from the
// image's left edge; the texture rectangle's origin offsets the whole grid.
//
// Per mode (N frames):
//   0 forward, stops on N - 1        4 forward, wraps to 0
//   1 backward, stops on 0           5 backward, wraps to N - 1
//   2 forward, turns back at N - 1,  6 forward, turns back at both ends
//     stops on 0                     7 backward, turns back at both ends
//   3 backward, turns back at 0, stops on N - 1
// A turn shows the end frame once.
class Animation : public Sprite {
public:
    // Frames of w x h starting at (x, y) on the texture; frames below 1 count
    // as 1; fps 0 keeps one frame per second. Hot spot at the frame's
    // centre; shows frame 0; stopped, mode ANIM_LOOP.
    Animation(Texture* texture, int frames, float fps, float x, float y, float w, float h);
    // One frame: the named texture's whole image, hot spot at its centre.
    Animation(const ph::string& textureName, bool flag);

    // Advances by dt seconds while playing. Several frames can be stepped in
    // one call; only the last is shown. A frame time that is not positive and
    // finite never steps.
    void Update(float dt);

    // Restarts from the first frame of the mode's direction.
    void Play();
    // Stops on the current frame; Resume goes on from it.
    void Stop() { playing_ = false; }
    void Resume() { playing_ = true; }
    bool IsPlaying() const { return playing_; }

    // Stores the mode and shows the first frame of its direction; playing and
    // the time since the last step are kept.
    void SetMode(int mode);
    int GetMode() const { return mode_; }

    // Frames per second.
    void SetSpeed(float fps) { secondsPerFrame_ = 1.0f / fps; }
    float GetSpeed() const { return 1.0f / secondsPerFrame_; }

    // Frame count; below 1 counts as 1.
    void SetFrames(int frames) { frameCount_ = frames > 0 ? frames : 1; }
    int GetFrames() const { return frameCount_; }

    // Shows frame n modulo the frame count (negative n counts from the end).
    // Does nothing without a texture.
    void SetFrame(int frame);
    // The frame shown; -1 before any was set.
    int GetFrame() const { return currentFrame_; }

    // Shows the last frame when toLast, else the first.
    void Rewind(bool toLast);

    // The frame rectangle (the grid's origin and the frame size); the grid
    // follows it at once.
    void SetTextureRect(float x, float y, float w, float h);

    // Time since the last frame step, in seconds.
    float GetElapsed() const { return elapsed_; }

    // Frame steps one Update makes at most; the rest of the time is dropped
    // (a huge frame rate or time step must not stall the frame).
    static constexpr int kMaxStepsPerUpdate = 4096;

private:
    bool playing_ = false;
    int8_t direction_ = 1;
    float secondsPerFrame_ = 1.0f;
    float elapsed_ = 0.0f;
    int32_t mode_ = ANIM_LOOP;
    int32_t frameCount_ = 1;
    int32_t currentFrame_ = -1;
};

} // namespace pr
