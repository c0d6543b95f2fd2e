/*
 * Turns canvases into one vertex list per frame and then draws it batch by batch. Build walks the
 * elements in draw order, adds each one's image and then its text to the shared mesh builder, and
 * rotates what was just added. Draw uploads that list and switches between the image and text
 * shaders as the batches require. The builder holds the result between the two calls, so Build
 * must come first, and Draw repeats the same picture until the next Build.
 */
#include "platform/render/ui_pass.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string_view>

#include "platform/render/shader_sources.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

UiFill FillOf(const Image& image) {
    UiFill fill;
    fill.amount = image.FillAmount();
    switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal:
            fill.method = UiFill::Method::Horizontal;
            break;
        case Image::FillMethod::Vertical:
            fill.method = UiFill::Method::Vertical;
            break;
        case Image::FillMethod::Radial:
            fill.method = UiFill::Method::Radial;
            break;
    }
    return fill;
}

/// The largest rect of `aspect` (width over height) centred in `rect`.
Rect FitAspect(const Rect& rect, float aspect) {
    // Avoids dividing by zero below; such a rect or aspect leaves the rect unchanged.
    if (rect.height <= 0 || aspect <= 0) return rect;
    if (rect.width / rect.height > aspect) {
        // The rect is too wide, so height decides: 200×100 with aspect 1 becomes 100×100, moved
        // right by 50.
        const float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    // Width decides here: 100×200 with aspect 2 becomes 100×50, moved up by 75.
    const float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

}  // namespace

// Both fonts must be non-null. The atlases read the members regular_ and bold_, not the moved-from
// parameters, which works because the fonts are declared before the atlases in the class.
UiPass::UiPass(GlslDialect dialect, std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold)
    : imageShader_(ShaderSources::Ui().name, ShaderSources::Ui().vertex, ShaderSources::Ui().fragment,
                   dialect),
      textShader_(ShaderSources::UiText().name, ShaderSources::UiText().vertex,
                  ShaderSources::UiText().fragment, dialect),
      regular_(std::move(regular)),
      bold_(std::move(bold)),
      regularAtlas_(regular_->AtlasWidth(), regular_->AtlasHeight(), regular_->AtlasPixels().data()),
      boldAtlas_(bold_->AtlasWidth(), bold_->AtlasHeight(), bold_->AtlasPixels().data()) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call records the buffer bound at that moment in the vertex array,
    // so this must come first; Draw then needs to bind only the array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, r)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    glDeleteVertexArrays(1, &vao_);
}

void UiPass::AddImage(const Image& image, const UIElement& element, SpriteLibrary& sprites) {
    const Color color = image.DrawColor();
    // Leaving before the lookup means an invisible image does not cause its sprite to be loaded.
    if (color.a <= 0.0f) return;
    const SpriteLibrary::Sprite& sprite = sprites.Get(image.Sprite().path, "square");
    Rect rect = element.ScreenRect();
    if (image.PreserveAspect()) rect = FitAspect(rect, sprite.aspect);
    if (sprite.nineSlice) {
        // On screen a corner takes half of kRoundedBorder times the shorter side: a 64×32 rect
        // gets 32 × 0.375 × 0.5 = 6 pixels.
        const float border = std::min(rect.width, rect.height) * SpriteLibrary::kRoundedBorder * 0.5f;
        builder_.AddNineSlice(rect, border, sprite.uvBorder, color, sprite.texture->Id(), FillOf(image),
                              sprite.uv);
        return;
    }
    builder_.AddRect(rect, sprite.uv, color, sprite.texture->Id(), FillOf(image));
}

int UiPass::AddText(const Text& text, const Font& font, unsigned atlas, UiMeshBuilder& builder) {
    const std::string& content = text.GetText();
    const Color color = text.DrawColor();
    if (content.empty() || color.a <= 0.0f) return 0;
    const UIElement* element = text.Element();
    if (element == nullptr) return 0;
    const Rect rect = element->ScreenRect();
    const float size = text.FontSizePixels();
    if (size <= 0.0f) return 0;

    // A trailing newline counts as a further, empty line, and the layout loop below steps through
    // it too.
    int lines = 1;
    for (char c : content) lines += c == '\n' ? 1 : 0;
    const float blockHeight = font.Ascent(size) + font.Descent(size) + font.LineHeight(size) * (lines - 1);
    const float v = text.VerticalAlignment();
    const float h = text.HorizontalAlignment();
    // Alignment 0 rests the block on the rect's bottom and 1 hangs it from the top. With rect.y =
    // 0, height 100, a block of 40 and v = 0.5, the top is 50 + 20 = 70, leaving 30 on either
    // side.
    const float blockTop = rect.y + rect.height * v + blockHeight * (1.0f - v);
    float baseline = blockTop - font.Ascent(size);
    int glyphs = 0;
    std::size_t start = 0;
    // The last line ends at content.size(), which sets start one past it and stops the loop. The
    // test includes equality so that the empty line after a final newline is still visited.
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find('\n', start), content.size());
        const std::string_view line(content.data() + start, end - start);
        const float left = rect.x + (rect.width - font.MeasureWidth(line, size)) * h;
        font.Layout(line, size, [&](const GlyphQuad& q) {
            builder.AddGlyph({left + q.x0, baseline + q.y0, q.x1 - q.x0, q.y1 - q.y0},
                             {q.u0, q.v1, q.u1, q.v0}, color, atlas);
            ++glyphs;
        });
        // Screen y grows upwards, so the next line lies lower.
        baseline -= font.LineHeight(size);
        start = end + 1;
    }
    return glyphs;
}

void UiPass::Build(World& world, SpriteLibrary& sprites, RenderStats& stats) {
    builder_.Clear();
    for (Canvas* canvas : Canvas::InDrawOrder(world)) {
        for (UIElement* element : canvas->DrawList()) {
            const SceneObject& object = element->GetObject();
            // Marks where this element's vertices begin, so that the rotation below turns its
            // image and text together and leaves earlier elements alone.
            const std::size_t first = builder_.Vertices().size();
            // The image goes in before the text, so the text is drawn on top of it.
            if (const Image* image = object.GetComponent<Image>()) AddImage(*image, *element, sprites);
            if (const Text* text = object.GetComponent<Text>()) {
                const bool bold = text->Bold();
                stats.glyphs += AddText(*text, bold ? *bold_ : *regular_,
                                        bold ? boldAtlas_.Id() : regularAtlas_.Id(), builder_);
            }
            const Quat rotation = object.Rotation();
            if (builder_.Vertices().size() > first && rotation != Quat::Identity()) {
                const Rect rect = element->ScreenRect();
                // The element's pivot is a fraction of its rect: 0.5 in both directions turns it
                // about its middle.
                const Vec2 pivot{rect.x + rect.width * element->Pivot().x,
                                 rect.y + rect.height * element->Pivot().y};
                builder_.RotateFrom(first, pivot, rotation);
            }
        }
    }
    stats.uiTriangles += static_cast<int>(builder_.TriangleCount());
}

void UiPass::Draw(int width, int height, RenderStats& stats) {
    // Leaves before any GL call, so an empty UI changes no state.
    if (builder_.Batches().empty()) return;
    const auto& vertices = builder_.Vertices();
    buffer_.Upload(vertices.data(), vertices.size() * sizeof(UiVertex));
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Uniform values stay with their program, so setting them once on both lets the batch loop
    // switch freely. The order matters as well: the text shader is left in use, which is what
    // `used` starts from.
    for (ShaderProgram* shader : {&imageShader_, &textShader_}) {
        shader->Use();
        shader->Set("uScreenSize", screen);
        shader->Set("uTexture", 0);
    }
    glBindVertexArray(vao_);
    // Overlap is decided by draw order alone, so later elements cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    // A rotation that shows an element from behind reverses its winding, and culling could then
    // drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: alpha 0.5 over an empty
    // target stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram* used = &textShader_;
    for (const UiBatch& batch : builder_.Batches()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        const ShaderProgram* shader = batch.distanceField ? &textShader_ : &imageShader_;
        if (shader != used) {
            shader->Use();
            used = shader;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                     static_cast<GLsizei>(batch.vertexCount));
        ++stats.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace platform
