#pragma once
// OpenGL 3.3 core through the system library (its exports cover the core
// profile), plus the few helpers every GL file needs.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

namespace dusk::desktop {

// Shader sources are written once in the subset that GLSL ES 3.00 also
// accepts; only this header line differs between the two.
inline constexpr const char* kGlslHeader = "#version 330 core\n";

// Compiles and links; on failure returns 0 and fills `error`.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace dusk::desktop
