/*
 * Checks the built-in sprite atlas in two ways: pixel by pixel against shapes made afresh at the
 * same size, and through the renderer by sampling a captured frame. The first test turns each
 * texture region back into a square of pixels, compares it and its border with the matching shape,
 * and checks that it stays clear of the others. The second draws five images tinted green over
 * black, so the green channel alone tells filled from empty at the probed points.
 */
#include "platform/render/sprite_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/content/built_in_sprites.h"
#include "platform/render/offscreen_renderer.h"
#include "render_test_scene.h"

namespace platform {
namespace {

struct PixelRect {
    int x, y, size;
};

/// The atlas pixels a region covers (rows from the top).
PixelRect PixelsOf(const UvRect& uv, const PixelBuffer& atlas) {
    // Rounded rather than truncated, since a float product just under a whole number would
    // otherwise land one pixel short. v1 is the top edge, so v0 gives the larger row.
    const int x = static_cast<int>(std::lround(uv.u0 * atlas.width));
    const int y = static_cast<int>(std::lround(uv.v1 * atlas.height));
    const int width = static_cast<int>(std::lround(uv.u1 * atlas.width)) - x;
    const int height = static_cast<int>(std::lround(uv.v0 * atlas.height)) - y;
    EXPECT_EQ(width, height);
    return {x, y, width};
}

const std::uint8_t* Pixel(const PixelBuffer& image, int x, int y) {
    // Rows are packed with four bytes to a pixel; nothing checks the range, so callers must keep x
    // and y inside the image.
    return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) {
    return std::equal(a, a + 4, b);
}

TEST(SpriteLibrary, AtlasHoldsEveryShapeFramedByItsOwnEdge) {
    std::unordered_map<std::string, UvRect> regions;
    const PixelBuffer atlas = SpriteLibrary::MakeAtlas(regions);
    ASSERT_EQ(regions.size(), kBuiltInSprites.size());
    for (std::string_view name : kBuiltInSprites) {
        SCOPED_TRACE(std::string(name));
        const PixelRect r = PixelsOf(regions.at(std::string(name)), atlas);
        // These four bounds keep the loop below, which runs from -1 to r.size on both axes, inside
        // the atlas.
        ASSERT_GE(r.x, 1);
        ASSERT_GE(r.y, 1);
        ASSERT_LE(r.x + r.size + 1, atlas.width);
        ASSERT_LE(r.y + r.size + 1, atlas.height);
        const PixelBuffer shape = SpriteLibrary::MakeShape(name, r.size);
        // Mismatches are counted, so a bad picture reports one failure instead of one per pixel.
        int wrong = 0;
        // The frame one pixel wide around the picture repeats the nearest edge pixel, so that
        // filtering at the edge sees what it would in a texture of its own.
        for (int y = -1; y <= r.size; ++y) {
            for (int x = -1; x <= r.size; ++x) {
                const int sx = std::clamp(x, 0, r.size - 1), sy = std::clamp(y, 0, r.size - 1);
                wrong += SamePixel(Pixel(atlas, r.x + x, r.y + y), Pixel(shape, sx, sy)) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
        for (std::string_view other : kBuiltInSprites) {
            if (other == name) continue;
            const PixelRect o = PixelsOf(regions.at(std::string(other)), atlas);
            // Both borders must fit between two pictures: with r.x = 1 and size 64, r's border
            // ends at column 65, so o.x must be at least 67 for its own border to start at 66.
            const bool apart = r.x + r.size + 1 < o.x || o.x + o.size + 1 < r.x || r.y + r.size + 1 < o.y ||
                               o.y + o.size + 1 < r.y;
            EXPECT_TRUE(apart) << "overlaps " << other;
        }
    }
}

// A suite cannot mix TEST and TEST_F, so the drawing test needs a suite name of its own.
class SpriteLibraryDrawTest : public test::GlTest {};

TEST_F(SpriteLibraryDrawTest, BuiltInShapesDrawTogetherEachShowingItsOwnPicture) {
    World world;  // no camera: the UI over a black screen
    SceneObject& canvas = test::MakeCanvas(world);
    auto image = [&](const char* sprite, Vec2 corner) -> UIElement& {
        UIElement& element = test::MakeElement(world, canvas, sprite, corner, {200, 200});
        auto& picture = element.GetObject().AddComponent<Image>();
        picture.SetSprite({sprite});
        picture.SetColor({0, 1, 0, 1});
        return element;
    };
    UIElement& rounded = image("rounded", {40, 40});
    UIElement& ring = image("ring", {280, 40});
    UIElement& circle = image("circle", {520, 40});
    UIElement& soft = image("soft", {760, 40});
    UIElement& square = image("square", {40, 280});
    OffscreenRenderer renderer(world, 270, 480);
    const PixelBuffer shot = renderer.Capture();
    // Five different sprites in one draw call: they share the atlas texture.
    EXPECT_EQ(renderer.GetRenderer().Stats().drawCalls, 1);

    // (fx, fy) across the element's rect from its bottom-left.
    auto green = [&](const UIElement& e, float fx, float fy) {
        const Rect r = e.ScreenRect();
        return shot.At(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy)).g;
    };
    struct Probe {
        const UIElement* element;
        float fx, fy;
        bool filled;
    };
    // Points near an edge or corner show the outline: the ring is empty at its centre but filled
    // at 0.07 across, and the square is filled right into its corners.
    const Probe probes[] = {
        {&rounded, 0.5f, 0.5f, true}, {&rounded, 0.02f, 0.5f, true},  {&rounded, 0.03f, 0.03f, false},
        {&ring, 0.5f, 0.5f, false},   {&ring, 0.07f, 0.5f, true},     {&ring, 0.05f, 0.05f, false},
        {&circle, 0.5f, 0.5f, true},  {&circle, 0.05f, 0.05f, false}, {&soft, 0.5f, 0.5f, true},
        {&soft, 0.05f, 0.05f, false}, {&square, 0.02f, 0.02f, true},  {&square, 0.98f, 0.98f, true},
    };
    for (const Probe& p : probes) {
        const float g = green(*p.element, p.fx, p.fy);
        if (p.filled) {
            EXPECT_GT(g, 0.8f) << p.element->GetObject().Name() << " at " << p.fx << ", " << p.fy;
        } else {
            EXPECT_LT(g, 0.1f) << p.element->GetObject().Name() << " at " << p.fx << ", " << p.fy;
        }
    }
}

}  // namespace
}  // namespace platform
