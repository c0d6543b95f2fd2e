#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

enum class FontStyle { Regular, Bold };

/// One glyph placed by `Font::Layout`: a rectangle in pixels (y up, the first line's
/// baseline at y = 0) and its part of the atlas (u right, v down from the atlas's top row).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// What baking a font gives: its metrics, its glyphs and the atlas, as plain data that can be
/// kept and given back to `Font` (see `FontAtlasCache`).
struct BakedFont {
    struct Glyph {
        char32_t codepoint = 0;
        float advance = 0;                     // in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, in ems, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int index = 0;  // glyph index in the font, for kerning
        bool visible = false;
    };
    float ascent = 0, descent = 0, lineHeight = 0;
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<Glyph> glyphs;
    std::vector<unsigned char> atlas;
};

/// A TrueType font baked once into a signed-distance atlas, so text stays sharp at any size.
/// Pure CPU: layout and measuring need no OpenGL; the renderer uploads `AtlasPixels`.
class Font {
public:
    /// Loads and bakes the font; throws `ApplicationError` when the file is missing or broken.
    explicit Font(const std::string& path);
    /// Loads the font and takes `baked` (what `Baked` gave for the same file) instead of baking;
    /// throws `ApplicationError` when `baked` cannot be that font's (glyphs it lacks, a wrong size).
    Font(const std::string& path, const BakedFont& baked);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The DejaVu file for `style`: in `directory` when given, else in $SIEGEBALL_FONT_DIR, else in
    /// Debian's fonts-dejavu-core folder. Throws `ApplicationError` naming where it looked.
    static std::string Locate(FontStyle style, const std::string& directory = "");

    /// Places the glyphs of UTF-8 `text` at `pixelSize`; '\n' starts a new line below.
    void Layout(std::string_view text, float pixelSize,
                const std::function<void(const GlyphQuad&)>& emit) const;
    /// Width of the widest line of `text` at `pixelSize`.
    float MeasureWidth(std::string_view text, float pixelSize) const;
    float Ascent(float pixelSize) const { return ascent_ * pixelSize; }
    float Descent(float pixelSize) const { return descent_ * pixelSize; }
    float LineHeight(float pixelSize) const { return lineHeight_ * pixelSize; }

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    /// One byte per texel, rows from the top: 128 on a glyph's outline, more inside.
    const std::vector<unsigned char>& AtlasPixels() const { return atlas_; }
    const std::string& Path() const { return path_; }
    /// The metrics, glyphs and atlas, for keeping.
    BakedFont Baked() const;
    /// The code points baked into the atlas (the rest show as U+FFFD).
    static std::vector<char32_t> BakedCodepoints();

    /// Size in pixels the atlas was baked at.
    static constexpr float kBakeSize = 48.0f;
    /// Atlas texels of distance field around each glyph.
    static constexpr int kPadding = 6;

private:
    struct Glyph {
        float advance = 0;                     // in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, in ems, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int index = 0;  // glyph index in the font, for kerning
        bool visible = false;
    };
    const Glyph& Find(char32_t codepoint) const;
    void Open();
    void Bake();

    std::string path_;
    std::vector<unsigned char> file_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    int atlasWidth_ = 1024;
    int atlasHeight_ = 0;
    std::vector<unsigned char> atlas_;
};

/// Decodes the next code point of UTF-8 `text` at `i` (advancing it); U+FFFD for a bad byte.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace platform
