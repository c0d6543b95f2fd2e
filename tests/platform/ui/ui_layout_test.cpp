/*
 * Checks how canvases turn anchors, pivots, offsets and scales into window pixels, and in which
 * order their elements are drawn. The window size comes from the world's Screen service, and the
 * canvas derives its scale from that size and its scale mode. Element rects and text sizes are
 * then multiplied by that scale and by the scale of the objects above them. The tests read results
 * straight after changing a size, mode or alignment, with no world update in between, so the
 * getters must already reflect the change.
 */
#include <gtest/gtest.h>

#include "platform/camera/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

// Compares within a thousandth of a pixel, as scales such as 0.5625 go through float arithmetic.
// The text in what names the element and window, since one check serves many table rows.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

UIElement& AddElement(World& world, const char* name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 pivot, Vec2 position, Vec2 size) {
    // The parent is given at creation because anchors are fractions of the parent's rect.
    auto& element = world.CreateObject(name, &parent).AddComponent<UIElement>();
    element.SetAnchors(anchorMin, anchorMax);
    element.SetPivot(pivot);
    element.SetAnchoredPosition(position);
    element.SetSizeDelta(size);
    return element;
}

TEST(UILayoutTest, RectsFollowAnchorsPivotAndScaleUnderTwoWindowSizes) {
    World world;
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    UIElement& centre =
        AddElement(world, "centre", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    UIElement& corner = AddElement(world, "corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 50});
    // The anchors stretch it over the full width and the lowest quarter of the canvas, so the size
    // is added to that span. At 540x960 this gives 540 - 40 * 0.5 = 520 wide and 960 / 4 = 240
    // high.
    UIElement& bar = AddElement(world, "bar", root, {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 10}, {-40, 0});
    UIElement& panel = AddElement(world, "panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {200, 200});
    // The scale applies to the panel itself and to what lies under it, so dot's offset and size
    // are doubled too.
    panel.GetObject().SetLocalScale({2, 2, 1});
    UIElement& dot =
        AddElement(world, "dot", panel.GetObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20});

    // Rects are x, y, width, height in pixels with y growing upwards. For dot at 540x960, the
    // panel's upper right corner is (470, 680). The offset of -50 * 0.5 * 2 puts the pivot at
    // (420, 630), and half of the 20 px size leads to (410, 620).
    struct Window {
        int width;
        int height;
        float scale;
        Rect centre, corner, bar, panel, dot;
    } windows[] = {
        // Half the reference size.
        {540,
         960,
         0.5f,
         {220, 455, 100, 50},
         {480, 915, 50, 25},
         {10, 5, 520, 240},
         {270, 480, 200, 200},
         {410, 620, 20, 20}},
        // Landscape: the reference height decides (1080 / 1920).
        {1920,
         1080,
         0.5625f,
         {903.75f, 511.875f, 112.5f, 56.25f},
         {1852.5f, 1029.375f, 56.25f, 28.125f},
         {11.25f, 5.625f, 1897.5f, 270},
         {960, 540, 225, 225},
         {1117.5f, 697.5f, 22.5f, 22.5f}},
    };
    for (const Window& window : windows) {
        // The same elements are reused for both windows, so the second row also shows that no rect
        // is left over from the first size.
        world.Service<Screen>().SetSize(window.width, window.height);
        const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
        EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->Scale(), window.scale) << size;
        ExpectRect(centre.ScreenRect(), window.centre, "centre " + size);
        ExpectRect(corner.ScreenRect(), window.corner, "corner " + size);
        ExpectRect(bar.ScreenRect(), window.bar, "bar " + size);
        ExpectRect(panel.ScreenRect(), window.panel, "panel " + size);
        ExpectRect(dot.ScreenRect(), window.dot, "dot " + size);
        EXPECT_FLOAT_EQ(dot.ScreenScale().x, window.scale * 2.0f) << size;
    }
}

TEST(UILayoutTest, ScaleModesTable) {
    World world;
    world.Service<Screen>().SetSize(1920, 1080);
    auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    // The window is 1920 / 1080 times the reference width but only 1080 / 1920 = 0.5625 times its
    // height. Fit takes the smaller ratio and Expand the larger.
    const struct {
        Canvas::ScaleMode mode;
        float scale;
    } cases[] = {
        {Canvas::ScaleMode::Fit, 0.5625f},
        {Canvas::ScaleMode::MatchWidth, 1920.0f / 1080.0f},
        {Canvas::ScaleMode::MatchHeight, 0.5625f},
        {Canvas::ScaleMode::Expand, 1920.0f / 1080.0f},
        {Canvas::ScaleMode::ConstantPixelSize, 1.0f},
    };
    for (const auto& test : cases) {
        canvas.SetScaleMode(test.mode);
        EXPECT_FLOAT_EQ(canvas.Scale(), test.scale) << static_cast<int>(test.mode);
        // The canvas size is the window measured in canvas units: with Fit, 1080 / 0.5625 gives
        // 1920 units of height.
        EXPECT_NEAR(canvas.Size().y, 1080.0f / test.scale, 1e-2f);
    }
}

TEST(UILayoutTest, DrawOrderIsHierarchyOrderWithinCanvasesSortedByOrder) {
    World world;
    SceneObject& main = world.CreateObject("Main");
    main.AddComponent<Canvas>().SetSortOrder(5);
    SceneObject& back = world.CreateObject("Back");
    back.AddComponent<Canvas>().SetSortOrder(-1);
    auto add = [&](const char* name, SceneObject& parent) -> SceneObject& {
        SceneObject& object = world.CreateObject(name, &parent);
        object.AddComponent<UIElement>();
        return object;
    };
    SceneObject& a = add("a", main);
    add("a1", a);
    SceneObject& hidden = add("hidden", main);
    add("under hidden", hidden);
    add("b", main);
    add("sky", back);
    // Deactivating the parent takes both it and its child out of the draw list.
    hidden.SetActive(false);
    // A plain object between elements does not break the order.
    SceneObject& group = world.CreateObject("group", &main);
    add("c", group);

    std::vector<std::string> names;
    for (Canvas* canvas : Canvas::InDrawOrder(world)) {
        for (UIElement* element : canvas->DrawList()) names.push_back(element->GetObject().Name());
    }
    // The canvas with sort order -1 comes before the one with 5, although it was created later.
    // Within a canvas a parent precedes its children, and siblings keep the order of creation, so
    // a1 comes before b.
    EXPECT_EQ(names, (std::vector<std::string>{"sky", "a", "a1", "b", "c"}));
}

TEST(UILayoutTest, TextSizeAndAlignmentInWindowPixels) {
    World world;
    world.Service<Screen>().SetSize(540, 960);
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& label = world.CreateObject("label", &root);
    label.AddComponent<UIElement>();
    label.SetLocalScale({1.5f, 1.5f, 1.0f});
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(40.0f);
    // Font size follows both scales: 40 * 0.5 for the half-size window * 1.5 for the object gives
    // 30 pixels.
    EXPECT_FLOAT_EQ(text.FontSizePixels(), 40.0f * 0.5f * 1.5f);
    EXPECT_FALSE(text.RaycastTarget());
    // Alignment is read as fractions, with 0 for left or lower and 1 for right or upper, matching
    // the upward y of the rects.
    const struct {
        Text::Alignment alignment;
        float horizontal;
        float vertical;
    } cases[] = {
        {Text::Alignment::UpperLeft, 0.0f, 1.0f},  {Text::Alignment::MiddleCenter, 0.5f, 0.5f},
        {Text::Alignment::LowerRight, 1.0f, 0.0f}, {Text::Alignment::UpperRight, 1.0f, 1.0f},
        {Text::Alignment::LowerLeft, 0.0f, 0.0f},
    };
    for (const auto& test : cases) {
        text.SetAlignment(test.alignment);
        EXPECT_FLOAT_EQ(text.HorizontalAlignment(), test.horizontal);
        EXPECT_FLOAT_EQ(text.VerticalAlignment(), test.vertical);
    }
}

}  // namespace
}  // namespace platform
