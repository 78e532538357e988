/*
 * Creates GL textures for the pixel formats, allocating every level up front, and moves pixels in
 * and out as 32-bit BGRA rows with a pitch. All binding is done on texture unit 2 and undone
 * afterwards. Each change of contents, and the destructor, first calls the shared context state's
 * BeforeChange. Render targets are counted in that state, and the destructor clears any stage or
 * target reference to the texture.
 */
#include "platform/GlTexture.h"

#include <algorithm>

namespace platform {
namespace {

// Texture management binds on a unit the drawing never uses, so the stage
// bindings the device keeps stay as they are.
constexpr GLenum kScratchUnit = GL_TEXTURE2;

struct GlFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool opaque; // the alpha bits are not used: sampling reads alpha 1
};

// X formats share their layout with the A formats but mark alpha as unused, and R5G6B5 has no
// alpha bits at all. Returns false for Unknown or any unlisted value.
bool ToGlFormat(PixelFormat format, GlFormat& gl)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
        return true;
    case PixelFormat::X8R8G8B8:
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true};
        return true;
    case PixelFormat::R5G6B5:
        gl = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true};
        return true;
    case PixelFormat::A1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
        return true;
    case PixelFormat::X1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
        return true;
    case PixelFormat::Unknown:
        break;
    }
    return false;
}

// Counts levels down to 1x1 on the larger side: 640x480 halves 640 nine times to reach 1, giving
// 10 levels.
int FullChainLevels(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

} // namespace

std::unique_ptr<GlTexture> GlTexture::Create(std::shared_ptr<GlContextState> state, int width,
                                             int height, PixelFormat format, int levels,
                                             bool renderTarget)
{
    GlFormat gl;
    if (!state || !state->alive || !ToGlFormat(format, gl) || width <= 0 || height <= 0 ||
        levels < 0)
        return nullptr;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > largest || height > largest)
        return nullptr;
    const int chain = FullChainLevels(width, height);
    // A level count of 0, or one beyond the full chain, means the full chain; a render target
    // always gets one level.
    if (levels == 0 || levels > chain)
        levels = chain;
    if (renderTarget)
        levels = 1;

    // Errors left from earlier calls are drained so the check below sees only this creation's
    // errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    for (int level = 0; level < levels; ++level) {
        // Each level halves both sides but never goes below 1: level 9 of 640x480 is 1x1, since
        // 480 >> 9 is 0.
        glTexImage2D(GL_TEXTURE_2D, level, gl.internalFormat, std::max(1, width >> level),
                     std::max(1, height >> level), 0, gl.format, gl.type, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Sampling is limited to the levels allocated, so a short chain is still complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (gl.opaque)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (name == 0 || glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    return std::unique_ptr<GlTexture>(
        new GlTexture(std::move(state), name, width, height, format, levels, renderTarget));
}

GlTexture::GlTexture(std::shared_ptr<GlContextState> state, GLuint name, int width, int height,
                     PixelFormat format, int levels, bool renderTarget)
    : GpuTexture(width, height, format, levels, renderTarget), state_(std::move(state)),
      name_(name)
{
    // Render targets are counted in the shared state and uncounted in the destructor.
    if (renderTarget)
        ++state_->volatileResources;
}

GlTexture::~GlTexture()
{
    // Runs first, so recorded drawing that uses this texture happens before the texture goes.
    state_->BeforeChange();
    if (IsRenderTarget())
        --state_->volatileResources;
    for (GpuTexture*& bound : state_->stageTextures) {
        if (bound == this)
            bound = nullptr;
    }
    if (state_->targetColor == this)
        state_->targetColor = nullptr;
    // The GL name is deleted only while the context lives; otherwise only the references are
    // dropped.
    if (state_->alive)
        glDeleteTextures(1, &name_);
}

void GlTexture::RebuildLevels()
{
    if (!state_->alive)
        return;
    state_->BeforeChange();
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlTexture::ReadPixels(int left, int top, int width, int height, uint32_t* pixels,
                           int pitch)
{
    if (!state_->alive)
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state_->readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The pitch is in pixels and is given as the row length, so rows land pitch pixels apart; it
    // is reset to 0 afterwards.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch);
    glReadPixels(left, top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Detached again so the read framebuffer holds no reference to the texture.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return glGetError() == GL_NO_ERROR;
}

bool GlTexture::WritePixels(int left, int top, int width, int height, const uint32_t* pixels,
                            int pitch)
{
    if (!state_->alive)
        return false;
    // Called before the write, so recorded drawing sees the old contents.
    state_->BeforeChange();
    while (glGetError() != GL_NO_ERROR) {
    }
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
