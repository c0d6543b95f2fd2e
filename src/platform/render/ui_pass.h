#pragma once

#include <memory>

#include "platform/render/font.h"
#include "platform/render/gpu_buffer.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"
#include "platform/render/texture.h"
#include "platform/render/ui_mesh_builder.h"

namespace platform {

class Image;
class SpriteLibrary;
class Text;
class UIElement;
class World;

/// Draws the screen-space UI: every canvas in its order, each element's image and text, in
/// as few draws as the textures allow.
class UiPass {
public:
    /// Fonts may be shared by several renderers; the pass keeps its own atlas textures.
    UiPass(GlslDialect dialect, std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds the frame's UI triangles (no OpenGL calls).
    void Build(World& world, SpriteLibrary& sprites, RenderStats& stats);
    /// Draws what `Build` made over the bound target of `width`×`height` pixels.
    void Draw(int width, int height, RenderStats& stats);

    /// Lays `text` out inside its element's rect into `builder`; returns the glyphs placed.
    static int AddText(const Text& text, const Font& font, unsigned atlas, UiMeshBuilder& builder);

private:
    void AddImage(const Image& image, const UIElement& element, SpriteLibrary& sprites);

    ShaderProgram imageShader_;
    ShaderProgram textShader_;
    std::shared_ptr<const Font> regular_;
    std::shared_ptr<const Font> bold_;
    Texture regularAtlas_;
    Texture boldAtlas_;
    UiMeshBuilder builder_;
    GpuBuffer buffer_;
    unsigned vao_ = 0;
};

}  // namespace platform
