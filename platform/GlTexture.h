#pragma once

#include "platform/GlContextState.h"
#include "platform/GpuTexture.h"

#include <memory>

namespace platform {

// A GL texture; rows are stored top row first, so texture coordinate (0, 0)
// is the picture's top-left corner, for loaded pictures and render targets
// alike.
class GlTexture final : public GpuTexture {
public:
    // Null when the format is unknown, the size is 0 or beyond the driver's
    // limit, or the driver refuses.
    static std::unique_ptr<GlTexture> Create(std::shared_ptr<GlContextState> state, int width,
                                             int height, PixelFormat format, int levels,
                                             bool renderTarget);
    ~GlTexture() override;

    GLuint Name() const { return name_; }
    const GlContextState* State() const { return state_.get(); }

protected:
    bool ReadPixels(int left, int top, int width, int height, uint32_t* pixels,
                    int pitch) override;
    bool WritePixels(int left, int top, int width, int height, const uint32_t* pixels,
                     int pitch) override;
    void RebuildLevels() override;

private:
    GlTexture(std::shared_ptr<GlContextState> state, GLuint name, int width, int height,
              PixelFormat format, int levels, bool renderTarget);

    std::shared_ptr<GlContextState> state_;
    GLuint name_;
};

} // namespace platform
