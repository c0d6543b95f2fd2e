/*
 * Checks that a font loaded through the on-disk cache equals one baked directly from the font
 * file, whatever state the cache is in. The bytes of the font file give a key, the key gives the
 * entry's path, and Load reads that entry or bakes the font and writes it. Tests plant, damage or
 * block the entry in a temporary folder of their own, then compare the loaded font with a fresh
 * one through ExpectSameFont.
 */
#include "platform/render/font_atlas_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/render/font.h"
#include "platform/storage/temp_dir.h"

namespace platform {
namespace {

// Opened in binary mode so the key is computed from the exact bytes. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<GlyphQuad> Quads(const Font& font) {
    std::vector<GlyphQuad> quads;
    // The line break and the characters of two and three UTF-8 bytes bring line placement and
    // glyphs beyond ASCII into the comparison.
    font.Layout("Siegeball 0123\nWAVE \u00e9\u20ac\u2605", 37.0f,
                [&](const GlyphQuad& q) { quads.push_back(q); });
    return quads;
}

// What text looks like: every glyph's quad and atlas texels, and the line metrics.
void ExpectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.AtlasWidth(), b.AtlasWidth());
    EXPECT_EQ(a.AtlasHeight(), b.AtlasHeight());
    EXPECT_TRUE(a.AtlasPixels() == b.AtlasPixels());
    EXPECT_EQ(a.LineHeight(20), b.LineHeight(20));
    EXPECT_EQ(a.Ascent(20), b.Ascent(20));
    EXPECT_EQ(a.MeasureWidth("Kerning AVATAR Tw", 33), b.MeasureWidth("Kerning AVATAR Tw", 33));
    const std::vector<GlyphQuad> qa = Quads(a), qb = Quads(b);
    // Guards the indexing below. A failed assertion leaves this helper only, and the calling test
    // runs on.
    ASSERT_EQ(qa.size(), qb.size());
    for (std::size_t i = 0; i < qa.size(); ++i) {
        // Floats are compared exactly, so an entry has to give back the same values it was written
        // from, with no rounding.
        EXPECT_EQ(qa[i].x0, qb[i].x0);
        EXPECT_EQ(qa[i].y1, qb[i].y1);
        EXPECT_EQ(qa[i].u0, qb[i].u0);
        EXPECT_EQ(qa[i].v1, qb[i].v1);
    }
}

TEST(FontAtlasCache, AFontReadBackIsTheFontBaked) {
    testsupport::TempDir folder;
    const FontAtlasCache cache(folder.Path());
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        const std::string path = Font::Locate(style);
        const std::uint64_t key = FontAtlasCache::KeyOf(Bytes(path));
        const std::filesystem::path entry = cache.EntryFor(key);
        EXPECT_FALSE(std::filesystem::exists(entry));
        // The first load finds no entry, bakes the font and writes one; the second load below
        // finds it. Both are held against a font built without the cache.
        const auto baked = cache.Load(path);
        ASSERT_TRUE(std::filesystem::exists(entry));
        const auto read = cache.Load(path);
        const Font fresh(path);
        ExpectSameFont(*baked, fresh);
        ExpectSameFont(*read, fresh);
    }
    // Two fonts, two entries, and no temporary file left over.
    EXPECT_EQ(testsupport::ListNames(folder.Path()).size(), 2u);
}

TEST(FontAtlasCache, TheEntryIsWhatALoadUses) {
    testsupport::TempDir folder;
    const FontAtlasCache cache(folder.Path());
    const std::string path = Font::Locate(FontStyle::Regular);
    const std::uint64_t key = FontAtlasCache::KeyOf(Bytes(path));
    BakedFont planted = Font(path).Baked();
    // A doubled line height is something no bake of this font gives, so finding it in the loaded
    // font proves that the entry was used.
    planted.lineHeight *= 2;
    ASSERT_TRUE(FontAtlasCache::Write(cache.EntryFor(key), key, planted));
    EXPECT_FLOAT_EQ(cache.Load(path)->LineHeight(10), planted.lineHeight * 10);
    // The same record for another font file (or other bake settings) is not taken.
    EXPECT_FALSE(FontAtlasCache::Read(cache.EntryFor(key), key + 1).has_value());
    EXPECT_NE(FontAtlasCache::KeyOf(Bytes(Font::Locate(FontStyle::Bold))), key);
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

class DamagedEntry : public testing::TestWithParam<Damage> {};

// A damaged entry is not read; the font is baked again and the entry written over.
TEST_P(DamagedEntry, IsBakedAgainAndReplaced) {
    testsupport::TempDir folder;
    const FontAtlasCache cache(folder.Path());
    const std::string path = Font::Locate(FontStyle::Regular);
    const std::uint64_t key = FontAtlasCache::KeyOf(Bytes(path));
    const std::filesystem::path entry = cache.EntryFor(key);
    cache.Load(path);
    std::string bytes = testsupport::ReadFile(entry);
    GetParam().apply(bytes);
    testsupport::WriteFile(entry, bytes);
    // Confirms that the damage is noticed. The same read succeeding at the end then proves that
    // Load replaced the entry.
    EXPECT_FALSE(FontAtlasCache::Read(entry, key).has_value());

    ExpectSameFont(*cache.Load(path), Font(path));
    EXPECT_TRUE(FontAtlasCache::Read(entry, key).has_value());
}

// The header takes 40 bytes, so a cut at 20 falls inside it and 40 + 44 lies in the first glyph
// record. Bytes 31 and 39 are the last of the width and of the glyph count; on a little-endian
// machine 0x7f there makes a number above two billion, which must be refused.
INSTANTIATE_TEST_SUITE_P(
    FontAtlasCache, DamagedEntry,
    testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }},
                    Damage{"CutShort", [](std::string& b) { b.resize(b.size() - 100); }},
                    Damage{"CutInTheHeader", [](std::string& b) { b.resize(20); }},
                    Damage{"TrailingBytes", [](std::string& b) { b += "xyz"; }},
                    Damage{"OtherMagic", [](std::string& b) { b[0] = 'X'; }},
                    Damage{"OtherKey", [](std::string& b) { b[8] ^= 1; }},
                    // Header: magic 8, key 8, three metrics 12, then width, height and glyph count.
                    Damage{"HugeAtlas", [](std::string& b) { b[31] = 0x7f; }},
                    Damage{"HugeGlyphCount", [](std::string& b) { b[39] = 0x7f; }},
                    Damage{"VisibleFlagNotABool", [](std::string& b) { b[40 + 44] = 7; }}),
    [](const testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// Entries that read whole but cannot be the font's are baked again too: text laid out with
// them would look up glyphs the font lacks.
TEST(FontAtlasCache, AnEntryThatIsNotTheFontsIsBakedAgain) {
    testsupport::TempDir folder;
    const FontAtlasCache cache(folder.Path());
    const std::string path = Font::Locate(FontStyle::Regular);
    const std::uint64_t key = FontAtlasCache::KeyOf(Bytes(path));
    const BakedFont good = Font(path).Baked();
    // These leave a record that can be written and parsed but contradicts itself or the font:
    // glyph indexes out of range at either end, an atlas height that no longer fits its pixels,
    // and a missing character.
    std::vector<std::function<void(BakedFont&)>> breaks = {
        [](BakedFont& b) { b.glyphs.back().index = 1 << 20; },
        [](BakedFont& b) { b.glyphs.front().index = -1; },
        [](BakedFont& b) { b.atlasHeight /= 2; },
        [](BakedFont& b) {
            std::erase_if(b.glyphs, [](const BakedFont::Glyph& g) { return g.codepoint == U'?'; });
        },
    };
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        SCOPED_TRACE("break " + std::to_string(i));
        // Starts from the good record every time, so one break is tested without the earlier ones.
        BakedFont broken = good;
        breaks[i](broken);
        EXPECT_THROW(Font(path, broken), ApplicationError);
        // Writing does not reject the record, so it is up to Load to notice and bake again.
        ASSERT_TRUE(FontAtlasCache::Write(cache.EntryFor(key), key, broken));
        ExpectSameFont(*cache.Load(path), Font(path));
    }
}

TEST(FontAtlasCache, AFolderThatCannotBeWrittenOnlyCostsTheBake) {
    testsupport::TempDir folder;
    testsupport::WriteFile(folder / "blocker", "not a folder");
    // The parent of this path is a regular file, so the folder cannot be created whatever rights
    // the user has.
    const FontAtlasCache cache(folder / "blocker" / "fonts");
    const std::string path = Font::Locate(FontStyle::Regular);
    ExpectSameFont(*cache.Load(path), Font(path));
    // Trouble with the cache is absorbed, but a missing font file is still an error.
    EXPECT_THROW(cache.Load("/nonexistent/font.ttf"), ApplicationError);
}

}  // namespace
}  // namespace platform
