#pragma once

#include "platform/GlApi.h"

#include <string>

namespace platform {

// Shows the back buffer (a texture) in the window: one quad over the
// viewport, flipped, since row 0 of the back buffer is the picture's top.
// A flipped framebuffer blit does the same, but the software rasteriser
// copies it on the game's thread (about half a millisecond a frame at
// 1024x768); a draw is filled by the rasteriser's own threads.
class GlPresentPass {
public:
    GlPresentPass() = default;
    GlPresentPass(const GlPresentPass&) = delete;
    GlPresentPass& operator=(const GlPresentPass&) = delete;

    bool Build(std::string* error);
    void Release();

    // Draws the texture over the current viewport of the bound draw
    // framebuffer, point-sampled or filtered. Leaves blending, the scissor
    // and the depth test off and its own program and vertex array bound.
    void Draw(GLuint texture, bool linear) const;

private:
    GLuint program_ = 0;
    GLuint vertexArray_ = 0; // no attributes: the corners come from the vertex index
    GLuint samplers_[2] = {0, 0}; // point-sampled, filtered
};

} // namespace platform
