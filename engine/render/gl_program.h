// A linked GL shader program from vertex and fragment sources written in the subset shared by
// GLSL 3.30 and GLSL ES 3.00 (the version line is added for the running context).
#pragma once
#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's message in `error` (naming `name`), on failure.
    bool Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
               std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned Handle() const { return _program; }
    // Deletes the program; only while its context is current (the owner checks).
    void Release();

private:
    unsigned _program = 0;
};

} // namespace engine
