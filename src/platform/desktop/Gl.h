#pragma once
// OpenGL 3.3 core through the system library (its exports cover the core
// profile), or OpenGL ES 3.0 in the browser (WebGL2), plus the few helpers
// every GL file needs. The renderer uses only calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <string>

namespace dusk::desktop {

// Shader sources are written once in the subset that GLSL ES 3.00 also
// accepts; only this header line differs between the two.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

// Compiles and links; on failure returns 0 and fills `error`.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace dusk::desktop
