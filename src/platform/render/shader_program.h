#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace platform {

/// Which GLSL the shader sources are compiled as. Sources are written without a `#version`
/// line, in the subset both dialects share; the line (and default precisions for ES) is
/// put in front at load.
enum class GlslDialect { Core330, Es300 };

/// A linked vertex + fragment program. Needs a current OpenGL context.
class ShaderProgram {
public:
    /// Compiles and links; throws `ApplicationError` with the compiler's log on failure.
    ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                  GlslDialect dialect = GlslDialect::Core330);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    unsigned Id() const { return program_; }

    /// Location of a uniform, or -1 (cached).
    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, int x, int y);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vec2 value);
    void Set(const char* uniform, Vec3 value);
    void Set(const char* uniform, Color value);
    /// A vec4 that is not a colour.
    void Set(const char* uniform, float x, float y, float z, float w);
    void Set(const char* uniform, const Mat4& value);

    /// The full source handed to the compiler for `dialect`.
    static std::string WithVersion(std::string_view source, GlslDialect dialect);

private:
    unsigned program_ = 0;
    std::string name_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
