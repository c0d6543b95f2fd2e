/*
 * Registers the text component for reflection and turns its settings into layout numbers: a line
 * height in window pixels and two alignment fractions. The fractions are computed from the numeric
 * order of the `Alignment` enumerators, so reordering those changes the layout.
 */
#include "platform/ui/text.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_element.h"

namespace platform {

// Named before the component that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::Text::Alignment, {{"UpperLeft", Text::Alignment::UpperLeft},
                                           {"UpperCenter", Text::Alignment::UpperCenter},
                                           {"UpperRight", Text::Alignment::UpperRight},
                                           {"MiddleLeft", Text::Alignment::MiddleLeft},
                                           {"MiddleCenter", Text::Alignment::MiddleCenter},
                                           {"MiddleRight", Text::Alignment::MiddleRight},
                                           {"LowerLeft", Text::Alignment::LowerLeft},
                                           {"LowerCenter", Text::Alignment::LowerCenter},
                                           {"LowerRight", Text::Alignment::LowerRight}})
SIEGEBALL_COMPONENT(platform::Text, "Text")

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Inherit<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("bold", &Text::bold_);
}

float Text::FontSizePixels() const {
    // The element's own scale wins; the nearest canvas is asked only when there is no element, and
    // with neither the size is used unscaled.
    if (const UIElement* element = Element()) return fontSize_ * element->ScreenScale().y;
    if (const Canvas* canvas = GetObject().GetComponentInParent<Canvas>()) return fontSize_ * canvas->Scale();
    return fontSize_;
}

float Text::HorizontalAlignment() const {
    // The enumerators run left, centre, right within each row, so the remainder is the column:
    // `MiddleRight` is 5, 5 % 3 = 2, giving 1.
    return static_cast<float>(static_cast<int>(alignment_) % 3) * 0.5f;
}

float Text::VerticalAlignment() const {
    // The quotient is the row counted from the top, hence the subtraction: `MiddleRight` gives 5 /
    // 3 = 1, so 0.5.
    return 1.0f - static_cast<float>(static_cast<int>(alignment_) / 3) * 0.5f;
}

}  // namespace platform
