#pragma once

#include "platform/GlApi.h"

#include <cstdint>
#include <string>

namespace platform {

// The programs that stand in for the fixed texture stages (see
// GraphicsDevice). Inputs: position (0), colour (1), stage coordinates (2, 3).
// Each combination of stage bits gets a program of its own with the unused
// stages compiled out, so the fragment code has no branch: the software
// rasteriser runs it for every pixel. Programs are built on first use.
class GlShaderProgram {
public:
    enum StageMode : int {
        kStage0Texture = 1,
        kStage0Add = 2,
        kStage1Color = 4,
        kStage1Alpha = 8,
        // Fragments of alpha below 1 of 255 are discarded. Only needed
        // where such a fragment could leave a trace (see the device).
        kAlphaTest = 16,
    };
    static constexpr int kVariantCount = 32;

    struct Variant {
        GLuint program = 0;
        GLint transform = -1;       // mat4: view x projection
        GLint stage1Transform = -1; // vec4: scale u, scale v, offset u, offset v
        // Which values this program holds (compared with the device's).
        uint32_t transformVersion = 0;
        uint32_t stage1Version = 0;
    };

    GlShaderProgram() = default;
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    // Builds the programs of the common modes now, so that a driver that
    // cannot compile them fails at start; false with the driver's log.
    bool Build(std::string* error);
    // The program of the mode bits, built when first asked for; null when
    // it cannot be built (the reason goes to the error text).
    Variant* Get(int mode, std::string* error = nullptr);
    void Release();

private:
    Variant variants_[kVariantCount];
};

} // namespace platform
