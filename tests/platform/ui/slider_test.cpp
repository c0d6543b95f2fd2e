/*
 * Drives a Slider both through its setters and through pointer events submitted to the
 * EventSystem. The fixture builds a canvas with one slider and records what ValueChanged sends in
 * changes, so the tests can check the notices as well as the value. Pointer positions are window
 * pixels, which equal canvas units here because the window has the reference size.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

/// A slider 800 px wide from x = 140 to 940, at a window of the reference size.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        world.SetRethrowExceptions(true);
        world.Service<Screen>().SetSize(1080, 1920);
        SceneObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        SceneObject& object = world.CreateObject("slider", &root);
        object.AddComponent<UIElement>().SetSizeDelta({800, 60});
        object.AddComponent<Image>();
        slider = &object.AddComponent<Slider>();
        slider->ValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }

    // Pointer 0 is used throughout, and y = 960 is the middle of the 1920 px window, where the 60
    // px high slider lies.
    void Pointer(PointerEventKind kind, float x) { world.Service<EventSystem>().Submit({kind, 0, {x, 960}}); }

    World world;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysWithinItsBounds) {
    slider->SetMaxValue(10.0f);
    slider->SetMinValue(2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);  // pulled up into the new range
    const struct {
        float set;
        float expected;
    } cases[] = {{5.0f, 5.0f}, {-3.0f, 2.0f}, {11.0f, 10.0f}, {10.0f, 10.0f}, {2.5f, 2.5f}};
    for (const auto& test : cases) {
        slider->SetValue(test.set);
        EXPECT_FLOAT_EQ(slider->Value(), test.expected) << test.set;
        EXPECT_GE(slider->NormalizedValue(), 0.0f);
        EXPECT_LE(slider->NormalizedValue(), 1.0f);
    }
    slider->SetValue(8.0f);
    changes.clear();
    // Lowering the maximum pulls 8 down to 6 and counts as a change, which is the first entry
    // expected in changes below.
    slider->SetMaxValue(6.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 6.0f);
    slider->SetValue(6.0f);  // no change, no notice
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    // The 3 comes from rounding 3.4 to a whole number. Switching whole numbers on left the 6 as it
    // was and added no entry.
    EXPECT_EQ(changes, (std::vector<float>{6.0f, 3.0f}));
    // A range set the wrong way round still holds the value inside it.
    slider->SetMinValue(9.0f);
    // The minimum is now 9 and the maximum 6, so the value, 3 until then, must land between 6 and
    // 9.
    EXPECT_GE(slider->Value(), 6.0f);
    EXPECT_LE(slider->Value(), 9.0f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlsoPastTheEnds) {
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(100.0f);
    Pointer(PointerEventKind::Down, 340.0f);
    // (340 - 140) / 800 is a quarter of the width, hence 25 on a range of 0 to 100.
    EXPECT_NEAR(slider->Value(), 25.0f, 1e-3f);
    Pointer(PointerEventKind::Move, 740.0f);
    EXPECT_NEAR(slider->Value(), 75.0f, 1e-3f);
    Pointer(PointerEventKind::Move, 2000.0f);  // off the slider: the drag goes on
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
    Pointer(PointerEventKind::Move, -50.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    Pointer(PointerEventKind::Up, -50.0f);
    // One notice for the press and one for each of the three moves. Releasing where the last move
    // ended adds none.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes[1], 75.0f, 1e-3f);

    slider->SetInteractable(false);
    Pointer(PointerEventKind::Down, 540.0f);
    Pointer(PointerEventKind::Up, 540.0f);
    // A press at 540, the middle, would otherwise have set 50.
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(SliderTest, FillAndHandleShowTheValueAlongTheDirection) {
    SceneObject& fillObject = world.CreateObject("fill", &slider->GetObject());
    UIElement& fill = fillObject.AddComponent<UIElement>();
    fill.SetAnchors({0.0f, 0.2f}, {1.0f, 0.8f});
    UIElement& handle = world.CreateObject("handle", &slider->GetObject()).AddComponent<UIElement>();
    slider->SetFill(&fill);
    slider->SetHandle(&handle);
    slider->SetValue(0.25f);
    EXPECT_EQ(fill.AnchorMin(), (Vec2{0.0f, 0.2f}));
    // Only the anchors along the slider's direction are driven; the 0.2 and 0.8 across it stay as
    // set above.
    EXPECT_EQ(fill.AnchorMax(), (Vec2{0.25f, 0.8f}));
    EXPECT_FLOAT_EQ(handle.AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(handle.AnchorMax().x, 0.25f);
    slider->SetDirection(Slider::Direction::RightToLeft);
    // The filled quarter now starts from the right end, from 0.75 to 1. Changing the direction is
    // enough to move it, without setting the value again.
    EXPECT_EQ(fill.AnchorMin(), (Vec2{0.75f, 0.2f}));
    EXPECT_EQ(fill.AnchorMax(), (Vec2{1.0f, 0.8f}));
    // Pressing a quarter of the way from the right is a quarter of the range.
    slider->SetValue(1.0f);
    // The value was moved to 1 first so that the press has something to change. Measured from the
    // right, (940 - 740) / 800 = 0.25.
    world.Service<EventSystem>().Submit({PointerEventKind::Down, 0, {740.0f, 960.0f}});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace platform
