/*
 * Compiles and links a vertex and a fragment shader into one GL program. Build leaves either a
 * linked program or, on failure, a zero handle and a message naming the failing stage; its calls
 * need a current GL context.
 */
#include "engine/render/gl_program.h"

#include "engine/platform/gl_api.h"

namespace engine {
using namespace gl;
namespace {

unsigned Compile(GLenum stage, const char* body, bool gles, std::string& log) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // The header must be the first string, because GLSL wants the version line before any other
    // code.
    const char* sources[] = {header, body};
    unsigned shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char text[2048] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
}

} // namespace

void GlProgram::Release() {
    // Zeroing the handle makes a second call harmless.
    if (_program) glDeleteProgram(_program);
    _program = 0;
}

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
                      std::string& error) {
    std::string log;
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, gles, log);
    if (!vs) {
        error = name + " vertex shader: " + log;
        return false;
    }
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + log;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char text[2048] = {};
    glGetProgramInfoLog(_program, sizeof text, nullptr, text);
    error = name + " program: " + text;
    glDeleteProgram(_program);
    _program = 0;
    return false;
}

void GlProgram::Use() const { glUseProgram(_program); }
// Gives -1 for a name the linked program doesn't use, and GL ignores uniform writes to -1.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

} // namespace engine
