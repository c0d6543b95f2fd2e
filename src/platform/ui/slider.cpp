/*
 * Keeps a number inside a range, derives it from pointer positions and shows it through the
 * anchors of two optional elements. A press or drag becomes a fraction along the slider's axis,
 * then a value, and ends in the same `Set` as changes made by code. That step constrains, updates
 * the visuals and only then may raise `ValueChanged`.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_element.h"

namespace platform {

// Named before the component that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::Slider::Direction, {{"LeftToRight", Slider::Direction::LeftToRight},
                                             {"RightToLeft", Slider::Direction::RightToLeft},
                                             {"BottomToTop", Slider::Direction::BottomToTop},
                                             {"TopToBottom", Slider::Direction::TopToBottom}})
SIEGEBALL_COMPONENT(platform::Slider, "Slider")

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("interactable", &Slider::interactable_)
        .Field("direction", &Slider::direction_)
        .Field("fill", &Slider::fill_)
        .Field("handle", &Slider::handle_);
}

float Slider::Constrain(float value) const {
    // The bounds may be given in either order; `std::clamp` needs the lower one first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    // NaN compares false with everything, so it would pass through the clamp and be stored.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    if (!wholeNumbers_) return value;
    // Round inside the range: a whole number past a fractional bound would leave it.
    const float rounded = std::round(value);
    // With a range of 0 to 2.5, a value of 2.5 rounds to 3, which is outside, so 2 is returned.
    if (rounded > hi) return std::floor(hi);
    if (rounded < lo) return std::ceil(lo);
    return rounded;
}

float Slider::Value() const {
    // Constrained again on reading, because reflection is given the raw members and can bypass the
    // setters.
    return Constrain(value_);
}

void Slider::Set(float value, bool notify) {
    Set(value, notify, Value());
}

void Slider::Set(float value, bool notify, float before) {
    value_ = Constrain(value);
    UpdateVisuals();
    // The value and visuals are already up to date here, so a handler that reads the slider sees
    // the new state.
    if (notify && value_ != before) ValueChanged.Raise(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    // Read before the bound changes, since `Value()` constrains to the current range. At 0.2,
    // raising the minimum to 0.5 stores 0.5 and notifies; read afterwards, both sides would be 0.5
    // and the change would go unnoticed.
    const float before = Value();
    minValue_ = value;
    Set(before, true, before);
}

void Slider::SetMaxValue(float value) {
    const float before = Value();
    maxValue_ = value;
    Set(before, true, before);
}

void Slider::SetWholeNumbers(bool whole) {
    const float before = Value();
    wholeNumbers_ = whole;
    Set(before, true, before);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue_ == minValue_) return 0.0f;
    // Also works with swapped bounds: minimum 10, maximum 0 and value 7.5 give -2.5 / -10 = 0.25.
    return Mathf::Clamp01((Value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(fraction));
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFill(UIElement* fill) {
    fill_.Reset(fill);
    UpdateVisuals();
}

void Slider::SetHandle(UIElement* handle) {
    handle_.Reset(handle);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (interactable_) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (interactable_) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const UIElement* element = GetComponent<UIElement>();
    if (element == nullptr) return;
    const Vec2 at = element->NormalizedPoint(screenPoint);
    switch (direction_) {
        case Direction::LeftToRight:
            SetNormalizedValue(at.x);
            break;
        case Direction::RightToLeft:
            SetNormalizedValue(1.0f - at.x);
            break;
        case Direction::BottomToTop:
            SetNormalizedValue(at.y);
            break;
        case Direction::TopToBottom:
            SetNormalizedValue(1.0f - at.y);
            break;
    }
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // Only the slider's axis of the anchors is driven; the other stays as authored.
    auto setAxis = [horizontal](Vec2 v, float value) {
        if (horizontal) {
            v.x = value;
        } else {
            v.y = value;
        }
        return v;
    };
    if (UIElement* fill = fill_.Get()) {
        // The fill grows from the end where the value is lowest: at 0.25 it spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        fill->SetAnchorMin(setAxis(fill->AnchorMin(), reversed ? 1.0f - n : 0.0f));
        fill->SetAnchorMax(setAxis(fill->AnchorMax(), reversed ? 1.0f : n));
    }
    if (UIElement* handle = handle_.Get()) {
        // Both anchors get the same coordinate, so the handle moves along the axis without being
        // stretched by its anchors.
        const float at = reversed ? 1.0f - n : n;
        handle->SetAnchorMin(setAxis(handle->AnchorMin(), at));
        handle->SetAnchorMax(setAxis(handle->AnchorMax(), at));
    }
}

}  // namespace platform
