/*
 * Builds an OpenGL program from two GLSL sources and sets its uniforms. The constructor puts a
 * version header before each source, compiles both stages, links them and keeps only the program
 * handle; a failed step frees the GL objects made so far and throws with the driver's log. The
 * setters find their uniform through a name-to-location cache, then write to whichever program is
 * current, so `Use` must come before `Set`.
 */
#include "platform/render/shader_program.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/base/error.h"

namespace platform {
namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so `data()` points at real storage even when the driver reports an
    // empty log.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw ApplicationError("Shader '" + std::string(name) + "' (" +
                           (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           ") failed to compile: " + log);
}

}  // namespace

// GLSL wants `#version` ahead of any other code, so the header goes first. ES gives fragment
// floats and shadow samplers no default precision, hence the extra lines there.
std::string ShaderProgram::WithVersion(std::string_view source, GlslDialect dialect) {
    std::string full = dialect == GlslDialect::Core330
                           ? "#version 330 core\n"
                           : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    full += source;
    return full;
}

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertexSource,
                             std::string_view fragmentSource, GlslDialect dialect)
    : name_(name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(vertexSource, dialect), name);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, WithVersion(fragmentSource, dialect), name);
    } catch (...) {
        // The vertex shader is a bare handle with no owner, so it has to be freed here before the
        // error travels on.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it once the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    // A constructor that throws gets no destructor call, so the program is deleted by hand.
    glDeleteProgram(program_);
    throw ApplicationError("Shader '" + name_ + "' failed to link: " + log);
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Location(const char* uniform) {
    auto found = locations_.find(uniform);
    if (found != locations_.end()) return found->second;
    const int location = glGetUniformLocation(program_, uniform);
    // A result of -1 is cached too, so an absent or optimised-out uniform is asked for once. GL
    // ignores writes to location -1, which makes setting such a uniform do nothing.
    locations_.emplace(uniform, location);
    return location;
}

void ShaderProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void ShaderProgram::Set(const char* uniform, int x, int y) {
    glUniform2i(Location(uniform), x, y);
}
void ShaderProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void ShaderProgram::Set(const char* uniform, Vec2 v) {
    glUniform2f(Location(uniform), v.x, v.y);
}
void ShaderProgram::Set(const char* uniform, Vec3 v) {
    glUniform3f(Location(uniform), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* uniform, Color c) {
    glUniform4f(Location(uniform), c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* uniform, float x, float y, float z, float w) {
    glUniform4f(Location(uniform), x, y, z, w);
}
void ShaderProgram::Set(const char* uniform, const Mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m.data());
}

}  // namespace platform
