/*
 * Compiles a vertex shader and a fragment shader from source pieces, links them into a program and
 * deletes the shader objects afterwards. A failure to compile or link throws with the driver's
 * log.
 */
#include "gfx/gl/gl_program.h"

#include <stdexcept>
#include <string>

namespace gfx {

static GLuint compile(GLenum type, std::initializer_list<const char*> parts, const char* what) {
  const GLuint sh = glCreateShader(type);
  // With null lengths, each piece is read up to its terminating NUL, and the pieces are joined in
  // order.
  glShaderSource(sh, GLsizei(parts.size()), parts.begin(), nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The driver's log is cut off at 2048 bytes.
    char log[2048] = {};
    glGetShaderInfoLog(sh, sizeof log, nullptr, log);
    glDeleteShader(sh);
    throw std::runtime_error(std::string(what) + " shader does not compile: " + log);
  }
  return sh;
}

GLuint buildProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                    const char* what) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragment, what);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Shaders deleted while attached are only marked for deletion; they are freed along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string(what) + " shaders do not link: " + log);
  }
  return p;
}

} // namespace gfx
