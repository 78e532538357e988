/*
 * Builds GLSL programs for the texture-stage modes by putting a version line and one #define per
 * mode bit before two shared sources, so the preprocessor removes the unused stages. Get compiles
 * and links the program for a mode once and caches it in variants_, indexed by the mode bits,
 * together with its uniform locations. Build builds four common modes up front and releases
 * everything if any of them fails.
 */
#include "platform/GlShaderProgram.h"

#include <vector>

namespace platform {
namespace {

// Without stage 1 the second coordinate pair is neither read nor passed on:
// each value passed on is set up for every triangle.
const char* const kVertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 coord0In;
uniform mat4 transform;
out vec4 vertexColor;
out vec2 coord0;
#if STAGE1
layout(location = 3) in vec2 coord1In;
uniform vec4 stage1Transform;
out vec2 coord1;
#endif
void main()
{
    gl_Position = transform * vec4(position, 1.0);
    vertexColor = color;
    coord0 = coord0In;
#if STAGE1
    coord1 = coord1In * stage1Transform.xy + stage1Transform.zw;
#endif
}
)";

// Stage 0, stage 1, then the alpha test "alpha >= 1 of 255"; the
// STAGE... and ALPHA_TEST switches are defined before it for each variant.
const char* const kFragmentSource = R"(
uniform sampler2D texture0;
uniform sampler2D texture1;
in vec4 vertexColor;
in vec2 coord0;
#if STAGE1_COLOR || STAGE1_ALPHA
in vec2 coord1;
#endif
out vec4 fragColor;
void main()
{
    vec4 c = vertexColor;
#if STAGE0_TEXTURE
    vec4 t0 = texture(texture0, coord0);
#if STAGE0_ADD
    c.rgb = min(t0.rgb + c.rgb, vec3(1.0));
#else
    c.rgb *= t0.rgb;
#endif
    c.a *= t0.a;
#endif
#if STAGE1_COLOR || STAGE1_ALPHA
    vec4 t1 = texture(texture1, coord1);
#if STAGE1_COLOR
    c.rgb *= t1.rgb;
#endif
#if STAGE1_ALPHA
    c.a *= t1.a;
#endif
#endif
#if ALPHA_TEST
    if (c.a * 255.0 < 0.5)
        discard;
#endif
    fragColor = c;
}
)";

// Stage 1 counts as used when either of its bits is set, so the vertex stage passes coord1 exactly
// when the fragment stage reads it.
bool UsesStage1(int mode)
{
    return (mode & (GlShaderProgram::kStage1Color | GlShaderProgram::kStage1Alpha)) != 0;
}

std::string VertexSource(int mode)
{
    return std::string("#version 330 core\n#define STAGE1 ") + (UsesStage1(mode) ? "1\n" : "0\n") +
           kVertexSource;
}

// For example, mode 5 (texture plus stage 1 colour) gives STAGE0_TEXTURE 1, STAGE0_ADD 0,
// STAGE1_COLOR 1, STAGE1_ALPHA 0 and ALPHA_TEST 0.
std::string FragmentSource(int mode)
{
    auto flag = [mode](const char* name, int bit) {
        return std::string("#define ") + name + ((mode & bit) ? " 1\n" : " 0\n");
    };
    return "#version 330 core\n" + flag("STAGE0_TEXTURE", GlShaderProgram::kStage0Texture) +
           flag("STAGE0_ADD", GlShaderProgram::kStage0Add) +
           flag("STAGE1_COLOR", GlShaderProgram::kStage1Color) +
           flag("STAGE1_ALPHA", GlShaderProgram::kStage1Alpha) +
           flag("ALPHA_TEST", GlShaderProgram::kAlphaTest) + kFragmentSource;
}

GLuint Compile(GLenum kind, const char* source, std::string* error)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    if (error) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The log buffer holds at least one byte, so data() is an empty string even when the
        // driver reports no log.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader: ") + log.data();
    }
    // A failed shader is deleted here, so the caller only ever owns a shader that compiled.
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GlShaderProgram::Build(std::string* error)
{
    // Untextured and plainly textured drawing, with and without the test.
    for (int mode : {0, int(kStage0Texture), int(kAlphaTest), kStage0Texture | kAlphaTest}) {
        if (!Get(mode, error)) {
            // Releases every variant, including those built before the failure, so a failed Build
            // leaves nothing behind.
            Release();
            return false;
        }
    }
    return true;
}

GlShaderProgram::Variant* GlShaderProgram::Get(int mode, std::string* error)
{
    // Modes outside 0 to 31 return null without writing an error.
    if (mode < 0 || mode >= kVariantCount)
        return nullptr;
    Variant& variant = variants_[mode];
    if (variant.program)
        return &variant;

    const std::string vertexSource = VertexSource(mode);
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource.c_str(), error);
    if (!vertex)
        return nullptr;
    const std::string fragmentSource = FragmentSource(mode);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are detached and deleted at once, because the linked program keeps working
    // without them. A failed link then needs only the program deleted.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
            glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
            *error = std::string("program: ") + log.data();
        }
        glDeleteProgram(program);
        return nullptr;
    }
    variant.program = program;
    // Locations are -1 where a variant lacks the uniform, such as stage1Transform without stage 1;
    // GL ignores uniform calls at location -1.
    variant.transform = glGetUniformLocation(program, "transform");
    variant.stage1Transform = glGetUniformLocation(program, "stage1Transform");
    // A new program holds neither value yet. The device compares these with its own versions to
    // decide whether to set the uniforms.
    variant.transformVersion = 0;
    variant.stage1Version = 0;
    // The samplers' units never change; the caller binds its own program
    // again before drawing.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "texture0"), 0);
    glUniform1i(glGetUniformLocation(program, "texture1"), 1);
    return &variant;
}

void GlShaderProgram::Release()
{
    for (Variant& variant : variants_) {
        if (variant.program)
            glDeleteProgram(variant.program);
        // Reset to defaults so that Get builds the mode again after a Release.
        variant = Variant();
    }
}

} // namespace platform
