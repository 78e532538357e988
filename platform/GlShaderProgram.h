#pragma once

#include "platform/GlApi.h"

#include <string>

namespace platform {

// The one program that stands in for the fixed texture stages (see
// GraphicsDevice). Inputs: position (0), colour (1), stage coordinates (2, 3).
struct GlShaderProgram {
    GLuint program = 0;
    GLint transform = -1;       // mat4: view x projection
    GLint stage1Transform = -1; // vec4: scale u, scale v, offset u, offset v
    GLint mode = -1;            // int: the StageMode bits

    enum StageMode : int {
        kStage0Texture = 1,
        kStage0Add = 2,
        kStage1Color = 4,
        kStage1Alpha = 8,
    };

    // Compiles and links; false with the driver's log in error.
    bool Build(std::string* error);
    void Release();
};

} // namespace platform
