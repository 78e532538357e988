/*
 * Draws a texture over the viewport as one four-vertex triangle strip whose corners come from the
 * vertex index, so the vertex array carries no attributes. Build links the program, points its
 * sampler uniform at unit 2, and makes a point-sampled and a filtered sampler, both clamped to the
 * edge. Draw needs Build to have succeeded, and Release deletes everything and zeroes the names.
 */
#include "platform/GlPresentPass.h"

#include "platform/GlShaderProgram.h"

namespace platform {

namespace {

// The texture unit the picture is read through, with a sampler of this
// pass's own: the drawing programs use units 0 and 1.
constexpr GLint kPictureUnit = 2;

// Vertex 2 gives corner (0,1): position (-1, 1), the top left, and coordinate (0, 0), row 0 of the
// texture, which is the picture's top.
const char* const kVertexSource = R"(#version 330 core
out vec2 coord;
void main()
{
    // A strip of four: (0,0) (1,0) (0,1) (1,1), bottom left first.
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    coord = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 330 core
uniform sampler2D picture;
in vec2 coord;
out vec4 color;
void main()
{
    color = texture(picture, coord);
}
)";

} // namespace

bool GlPresentPass::Build(std::string* error)
{
    // Released first, so building again does not leak the previous objects.
    Release();
    program_ = LinkProgram(kVertexSource, kFragmentSource, error);
    if (!program_)
        return false;
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "picture"), kPictureUnit);
    glGenVertexArrays(1, &vertexArray_);
    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

void GlPresentPass::Release()
{
    if (program_)
        glDeleteProgram(program_);
    if (vertexArray_)
        glDeleteVertexArrays(1, &vertexArray_);
    if (samplers_[0])
        glDeleteSamplers(2, samplers_);
    // All names are zeroed, so a second Release, or a Release before Build, deletes nothing. Both
    // samplers are made together, so the first stands for the pair.
    program_ = vertexArray_ = samplers_[0] = samplers_[1] = 0;
}

void GlPresentPass::Draw(GLuint texture, bool linear) const
{
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0 + kPictureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(kPictureUnit, linear ? samplers_[1] : samplers_[0]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Unbound again: the next frame draws into this texture.
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace platform
