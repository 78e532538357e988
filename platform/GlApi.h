#pragma once

// The OpenGL 3.3 core entry points, called directly: the GL dispatch library
// (libOpenGL) forwards them to whichever context is current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
