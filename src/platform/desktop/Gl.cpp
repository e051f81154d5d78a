/*
 * Builds GLSL programs: each stage is compiled behind the shared header, then both are linked, and
 * a failure at any step frees what was made and returns 0 with the driver's log in `error`.
 */
#include "platform/desktop/Gl.h"

#include <vector>

namespace dusk::desktop {
namespace {
GLuint compile(GLenum type, const char* body, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {kGlslHeader, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the buffer non-empty and zero-terminated even when the driver
        // reports a log length of 0, so log.data() still reads as a string.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The program keeps attached shaders alive, so these calls only mark them; they go with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace dusk::desktop
