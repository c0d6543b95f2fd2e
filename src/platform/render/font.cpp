/*
 * Turns a TrueType file into glyph metrics and one distance-field atlas, then places or measures
 * UTF-8 text with them. Either constructor opens the file first, then fills the same fields, by
 * baking or from a record baked earlier. The file's bytes stay loaded after that, because layout
 * still asks stb_truetype for kerning. Nothing changes the glyph table once construction is over,
 * so the const methods only read it.
 */
#include "platform/render/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/base/error.h"

namespace platform {

// Keeps the stb type out of the header. The font info points into `file_` instead of copying it,
// so those bytes must stay in place and unchanged while the font lives.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu";

}  // namespace

// Printable ASCII, the upper half of Latin-1 without its control codes, and a few extra signs.
// U+FFFD is listed because `Find` falls back to it. `FontAtlasCache` hashes this list in order, so
// a change here also changes the cache keys.
std::vector<char32_t> Font::BakedCodepoints() {
    std::vector<char32_t> points;
    for (char32_t c = 32; c < 127; ++c) points.push_back(c);
    for (char32_t c = 160; c < 256; ++c) points.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026',
                       U'\u20AC', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\uFFFD'}) {
        points.push_back(c);
    }
    return points;
}

// The caller must make sure that `i` is inside the text. Every path moves `i` forward by at least
// one byte, so loops over bad input still end.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's top bits tell the length of the sequence; 0 marks a byte that cannot start
    // one, such as a stray continuation byte.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask drops the length bits: for three bytes 0x7F >> 3 is 0x0F. The bytes E2 82 AC give
    // 0x2, then 0x82, then 0x20AC, six bits more each time.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence instead of after it, since that byte may
            // start a character of its own.
            i += k;
            return U'\uFFFD';
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += length;
    return c;
}

std::string Font::Locate(FontStyle style, const std::string& directory) {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> folders;
    // A given directory is the only one searched. Otherwise the environment's folder comes before
    // Debian's, and an empty variable counts as unset.
    if (!directory.empty()) {
        folders.push_back(directory);
    } else {
        if (const char* env = std::getenv("SIEGEBALL_FONT_DIR"); env != nullptr && *env != '\0')
            folders.push_back(env);
        folders.push_back(kDebianFontDir);
    }
    std::string looked;
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / file;
        // With an error code, a folder that cannot be examined does not throw, and the search goes
        // on to the next one.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
        looked += (looked.empty() ? "" : ", ") + folder;
    }
    throw ApplicationError(std::string("Font ") + file + " not found (looked in " + looked +
                           "); install the Debian package fonts-dejavu-core or name a font folder");
}

Font::Font(const std::string& path) : path_(path), info_(std::make_unique<Info>()) {
    Open();
    Bake();
}

Font::Font(const std::string& path, const BakedFont& baked) : path_(path), info_(std::make_unique<Info>()) {
    Open();
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineHeight_ = baked.lineHeight;
    atlasWidth_ = baked.atlasWidth;
    atlasHeight_ = baked.atlasHeight;
    atlas_ = baked.atlas;
    // A record from elsewhere (a cache file) is checked before it is used for layout.
    const bool sized =
        atlasWidth_ > 0 && atlasHeight_ > 0 &&
        atlas_.size() == static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_);
    for (const BakedFont::Glyph& g : baked.glyphs) {
        // `Layout` and `MeasureWidth` hand this index to stb for kerning, so it has to lie within
        // the opened font.
        if (g.index < 0 || g.index >= info_->font.numGlyphs)
            throw ApplicationError("The baked glyphs do not belong to the font file " + path);
        glyphs_[g.codepoint] = {g.advance, g.x0, g.y0, g.x1,    g.y1,     g.u0,
                                g.v0,      g.u1, g.v1, g.index, g.visible};
    }
    // `Find` ends at '?' and would throw during layout if the record had no such glyph.
    if (!sized || glyphs_.count(U'?') == 0)
        throw ApplicationError("The baked atlas does not fit the font file " + path);
}

BakedFont Font::Baked() const {
    BakedFont baked{ascent_, descent_, lineHeight_, atlasWidth_, atlasHeight_, {}, atlas_};
    for (const auto& [codepoint, g] : glyphs_) {
        baked.glyphs.push_back(
            {codepoint, g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.index, g.visible});
    }
    // In code point order, so that the same font always gives the same record.
    std::sort(baked.glyphs.begin(), baked.glyphs.end(),
              [](const BakedFont::Glyph& a, const BakedFont::Glyph& b) { return a.codepoint < b.codepoint; });
    return baked;
}

void Font::Open() {
    const std::string& path = path_;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ApplicationError("Cannot open the font file " + path);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
    if (file_.empty() || offset < 0 || stbtt_InitFont(&info_->font, file_.data(), offset) == 0) {
        throw ApplicationError("The font file " + path + " is not a TrueType font");
    }
}

// Defined here, where `Info` is complete, because the `unique_ptr` needs the full type to delete
// it.
Font::~Font() = default;

void Font::Bake() {
    const stbtt_fontinfo* font = &info_->font;
    const float scale = stbtt_ScaleForPixelHeight(font, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font, &ascent, &descent, &gap);
    // Metrics are kept per pixel of font size ("ems" of the pixel height).
    const float perEm = scale / kBakeSize;
    ascent_ = ascent * perEm;
    // The font counts depths below the baseline as negative; the sign is turned so that `descent_`
    // is a positive depth. The scale divides by ascent minus descent, so the two stored values add
    // up to 1: 1900 and -500 units give about 0.79 and 0.21.
    descent_ = -descent * perEm;
    lineHeight_ = (ascent - descent + gap) * perEm;

    struct Bitmap {
        char32_t codepoint;
        unsigned char* pixels;
        int w, h, xoff, yoff;
    };
    constexpr unsigned char kOnEdge = 128;
    // The field loses 128 / 6, about 21.3, per texel outside the outline, so it reaches 0 just
    // where the padding ends.
    constexpr float kDistanceScale = 128.0f / kPadding;
    // The distance fields are most of the start-up time: they are cut on several threads, each
    // taking the next glyph, into slots in code point order so that the atlas does not depend
    // on which thread was quicker.
    const std::vector<char32_t> codepoints = BakedCodepoints();
    std::vector<Glyph> found(codepoints.size());
    std::vector<Bitmap> cut(codepoints.size(), Bitmap{0, nullptr, 0, 0, 0, 0});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread only, so every slot has a single
        // writer and needs no lock. The font info is only read here.
        for (std::size_t i = next++; i < codepoints.size(); i = next++) {
            const char32_t c = codepoints[i];
            const int index = stbtt_FindGlyphIndex(font, static_cast<int>(c));
            // Index 0 is the font's missing-glyph shape. Such code points are left out and `Find`
            // substitutes for them later; the space is kept regardless, for its advance.
            if (index == 0 && c != U' ') continue;
            Glyph& g = found[i];
            g.index = index;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(font, index, &advance, &bearing);
            g.advance = advance * perEm;
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* pixels = stbtt_GetGlyphSDF(font, scale, index, kPadding, kOnEdge, kDistanceScale,
                                                      &w, &h, &xoff, &yoff);
            cut[i] = {c, pixels, w, h, xoff, yoff};
        }
    };
    // The thread count may be reported as 0 when unknown; the clamp makes that 1, which leaves all
    // the work to the calling thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread does a share too. The joins must come before
    // the slots are read below, and before the locals captured by reference go away.
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    std::vector<Bitmap> bitmaps;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        // A slot skipped by the workers still has its initial index 0, so the same test finds it
        // again.
        if (found[i].index == 0 && codepoints[i] != U' ') continue;
        glyphs_[codepoints[i]] = found[i];
        // A glyph with no outline, such as the space, has no bitmap: it keeps its advance but is
        // never marked visible.
        if (cut[i].pixels != nullptr) bitmaps.push_back(cut[i]);
    }

    // Shelf packing, tallest first.
    std::sort(bitmaps.begin(), bitmaps.end(), [](const Bitmap& a, const Bitmap& b) { return a.h > b.h; });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(bitmaps.size());
    // Starting at 1 and adding 1 after each bitmap leaves an empty texel between neighbours, so
    // that filtered sampling does not pick up the next glyph.
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        // Starts a new shelf below the tallest bitmap of this one. In a 1024-wide atlas a 60-wide
        // bitmap still fits at x = 963 but not at 964.
        if (x + bitmaps[i].w + 1 > atlasWidth_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += bitmaps[i].w + 1;
        shelf = std::max(shelf, bitmaps[i].h);
    }
    // Doubles up to the first power of two that holds the last shelf and its border: 300 rows
    // needed give 512.
    atlasHeight_ = 1;
    while (atlasHeight_ < y + shelf + 1) atlasHeight_ *= 2;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        for (int row = 0; row < b.h; ++row) {
            std::copy_n(b.pixels + static_cast<std::size_t>(row) * b.w, b.w,
                        atlas_.begin() +
                            static_cast<std::ptrdiff_t>((places[i].y + row) * atlasWidth_ + places[i].x));
        }
        Glyph& g = glyphs_[b.codepoint];
        g.visible = true;
        g.x0 = b.xoff / kBakeSize;
        g.x1 = (b.xoff + b.w) / kBakeSize;
        // Bitmap offsets run downwards from the baseline and the quad runs upwards, hence the
        // negation. An offset of -36 with height 48 gives y0 = -0.25 and y1 = 0.75. As v runs
        // down, v0 is the texture row for y1, not y0.
        g.y0 = -(b.yoff + b.h) / kBakeSize;
        g.y1 = -b.yoff / kBakeSize;
        g.u0 = static_cast<float>(places[i].x) / atlasWidth_;
        g.u1 = static_cast<float>(places[i].x + b.w) / atlasWidth_;
        g.v0 = static_cast<float>(places[i].y) / atlasHeight_;
        g.v1 = static_cast<float>(places[i].y + b.h) / atlasHeight_;
        // The bitmap from the worker is owned by this method until its texels are in the atlas.
        stbtt_FreeSDF(b.pixels, nullptr);
    }
}

// The reference points into `glyphs_` and is good for as long as the font is.
const Font::Glyph& Font::Find(char32_t codepoint) const {
    if (auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second;
    if (auto found = glyphs_.find(U'\uFFFD'); found != glyphs_.end()) return found->second;
    return glyphs_.at(U'?');
}

void Font::Layout(std::string_view text, float size,
                  const std::function<void(const GlyphQuad&)>& emit) const {
    // Kerning comes in font units, so it needs this factor to become pixels, whereas the glyph
    // fields are in ems and are just multiplied by `size`.
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, kBakeSize) / kBakeSize * size;
    float penX = 0, penY = 0;
    int previous = -1;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c == U'\n') {
            penX = 0;
            penY -= LineHeight(size);
            previous = -1;
            continue;
        }
        const Glyph& g = Find(c);
        // After a newline `previous` is -1, so no kerning is applied across lines.
        if (previous >= 0) penX += stbtt_GetGlyphKernAdvance(&info_->font, previous, g.index) * scale;
        if (g.visible) {
            emit({penX + g.x0 * size, penY + g.y0 * size, penX + g.x1 * size, penY + g.y1 * size, g.u0, g.v0,
                  g.u1, g.v1});
        }
        // Glyphs that emit no quad still move the pen; this is what makes a space take up room.
        penX += g.advance * size;
        previous = g.index;
    }
}

// Moves the pen by the same steps as `Layout`, and the two must be changed together or measured
// text will not match placed text. The result is the pen's travel, not the extent of the ink.
float Font::MeasureWidth(std::string_view text, float size) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, kBakeSize) / kBakeSize * size;
    float widest = 0, penX = 0;
    int previous = -1;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c == U'\n') {
            widest = std::max(widest, penX);
            penX = 0;
            previous = -1;
            continue;
        }
        const Glyph& g = Find(c);
        if (previous >= 0) penX += stbtt_GetGlyphKernAdvance(&info_->font, previous, g.index) * scale;
        penX += g.advance * size;
        previous = g.index;
    }
    // The last line has no newline to close it, so it is compared here; empty text gives 0.
    return std::max(widest, penX);
}

}  // namespace platform
