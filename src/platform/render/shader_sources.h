#pragma once

#include <string_view>
#include <vector>

namespace platform {

/// The GLSL of one program, without a `#version` line (see `GlslDialect`).
struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

/// The renderer's programs.
struct ShaderSources {
    static const ShaderSource& Mesh();
    static const ShaderSource& ShadowDepth();
    static const ShaderSource& Sky();
    static const ShaderSource& Lines();
    static const ShaderSource& Particles();
    /// UI images: the sprite's colour times the element's.
    static const ShaderSource& Ui();
    /// UI text: the glyph atlas's distance field, smoothed to the on-screen scale.
    static const ShaderSource& UiText();
    /// Every program above, for checks that they all build.
    static std::vector<const ShaderSource*> All();
};

}  // namespace platform
