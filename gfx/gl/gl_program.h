// Building GLSL programs: compile, link, and a readable error when either fails.
#pragma once

#include <epoxy/gl.h>

#include <initializer_list>

namespace gfx {

// Links a program from a vertex and a fragment shader, each given as source pieces that
// are concatenated. Throws std::runtime_error naming `what` and the driver's log on failure.
GLuint buildProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                    const char* what);

} // namespace gfx
