#include "platform/GlShaderProgram.h"

#include <vector>

namespace platform {
namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 coord0In;
layout(location = 3) in vec2 coord1In;
uniform mat4 transform;
uniform vec4 stage1Transform;
out vec4 vertexColor;
out vec2 coord0;
out vec2 coord1;
void main()
{
    gl_Position = transform * vec4(position, 1.0);
    vertexColor = color;
    coord0 = coord0In;
    coord1 = coord1In * stage1Transform.xy + stage1Transform.zw;
}
)";

// Stage 0, stage 1, then the alpha test "alpha >= 1 of 255".
const char* const kFragmentSource = R"(#version 330 core
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform int mode;
in vec4 vertexColor;
in vec2 coord0;
in vec2 coord1;
out vec4 fragColor;
void main()
{
    vec4 c = vertexColor;
    if ((mode & 1) != 0) {
        vec4 t = texture(texture0, coord0);
        c.rgb = (mode & 2) != 0 ? min(t.rgb + c.rgb, vec3(1.0)) : t.rgb * c.rgb;
        c.a *= t.a;
    }
    if ((mode & 12) != 0) {
        vec4 t = texture(texture1, coord1);
        if ((mode & 4) != 0)
            c.rgb *= t.rgb;
        if ((mode & 8) != 0)
            c.a *= t.a;
    }
    if (c.a * 255.0 < 0.5)
        discard;
    fragColor = c;
}
)";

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
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader: ") + log.data();
    }
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GlShaderProgram::Build(std::string* error)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (!vertex)
        return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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
        Release();
        return false;
    }
    transform = glGetUniformLocation(program, "transform");
    stage1Transform = glGetUniformLocation(program, "stage1Transform");
    mode = glGetUniformLocation(program, "mode");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "texture0"), 0);
    glUniform1i(glGetUniformLocation(program, "texture1"), 1);
    return true;
}

void GlShaderProgram::Release()
{
    if (program)
        glDeleteProgram(program);
    program = 0;
}

} // namespace platform
