#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

TEST(Font, MissingFontFolderIsReportedWithWhereItLookedAndWhatToInstall) {
    try {
        Font::Locate(FontStyle::Bold, "/nonexistent/fonts");
        FAIL() << "no error";
    } catch (const ApplicationError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("DejaVuSans-Bold.ttf"), std::string::npos) << what;
        EXPECT_NE(what.find("/nonexistent/fonts"), std::string::npos) << what;
        EXPECT_NE(what.find("fonts-dejavu-core"), std::string::npos) << what;
    }
    EXPECT_THROW(Font("/nonexistent/font.ttf"), ApplicationError);
}

TEST(Font, LaysTextOutOnLinesAndScalesWithSize) {
    const auto font = Renderer::SharedFont(FontStyle::Regular);
    std::vector<GlyphQuad> quads;
    font->Layout("Ab\ncd", 20.0f, [&](const GlyphQuad& q) { quads.push_back(q); });
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_LT(quads[0].x1, quads[1].x1);          // left to right
    EXPECT_LT(quads[2].y1, quads[0].y0 + 1.0f);   // second line lower
    EXPECT_NEAR(quads[2].x0, quads[0].x0, 3.0f);  // starting over at the left
    EXPECT_GT(quads[0].y1, 10.0f);                // a capital rises above the baseline
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
    }
    const float w20 = font->MeasureWidth("Siegeball", 20.0f);
    EXPECT_NEAR(font->MeasureWidth("Siegeball", 40.0f), 2.0f * w20, 0.01f * w20);
    EXPECT_NEAR(font->MeasureWidth("long line\nshort", 20.0f), font->MeasureWidth("long line", 20.0f), 1e-3f);
    // The size is the height of a line (ascent to descent; DejaVu adds no gap).
    EXPECT_NEAR(font->LineHeight(20.0f), 20.0f, 2.0f);
    EXPECT_NEAR(font->Ascent(20.0f) + font->Descent(20.0f), 20.0f, 0.5f);
    // A glyph the atlas lacks still takes room instead of vanishing.
    EXPECT_GT(font->MeasureWidth("\u4E2D", 20.0f), 0.0f);
}

// Glyphs are cut on several threads; the atlas and the layout must not depend on their order.
TEST(Font, BakesTheSameAtlasEveryTime) {
    const std::string path = Font::Locate(FontStyle::Regular);
    const Font first(path);
    const Font second(path);
    EXPECT_EQ(first.AtlasHeight(), second.AtlasHeight());
    EXPECT_TRUE(first.AtlasPixels() == second.AtlasPixels());
    std::vector<GlyphQuad> a, b;
    first.Layout("Siegeball 0123 \u00e9\u20ac", 40, [&](const GlyphQuad& q) { a.push_back(q); });
    second.Layout("Siegeball 0123 \u00e9\u20ac", 40, [&](const GlyphQuad& q) { b.push_back(q); });
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].u0, b[i].u0);
        EXPECT_EQ(a[i].v0, b[i].v0);
        EXPECT_EQ(a[i].x1, b[i].x1);
    }
}

TEST(Font, Utf8DecodingTakesWholeCodePointsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> points;
    };
    const Case cases[] = {
        {"ab", {U'a', U'b'}},          {"\xC3\xA9t\xC3\xA9", {U'\u00E9', U't', U'\u00E9'}},
        {"\xE2\x82\xAC", {U'\u20AC'}}, {"\xF0\x9F\x8E\xAF", {U'\U0001F3AF'}},
        {"\xFFz", {U'\uFFFD', U'z'}},  {"\xE2\x82", {U'\uFFFD', U'\uFFFD'}},  // cut short
        {"\xC3(", {U'\uFFFD', U'('}},                                         // continuation missing
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.points) << c.text;
    }
}

}  // namespace
}  // namespace platform
