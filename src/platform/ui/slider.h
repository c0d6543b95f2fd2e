#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {

class UIElement;

/// A value between a minimum and a maximum, set by code or by pressing and dragging across
/// the element. The value always stays within the range. An optional fill element is
/// stretched and a handle element moved to show it.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Reflect(TypeBuilder<Slider>& type);
    std::string TypeName() const override { return "Slider"; }

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    /// Changing the range pulls the value into it (notifying when it moved).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    /// The value, within [min, max].
    float Value() const;
    /// Clamps (and rounds with whole numbers); raises `ValueChanged` when the value moved.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range: 0 at min, 1 at max.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    void SetFill(UIElement* fill);
    void SetHandle(UIElement* handle);

    /// Raised with the new value.
    Event<float> ValueChanged;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    /// Sets and notifies against `before`, the value as it read before a change of range.
    void Set(float value, bool notify, float before);
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
    Ref<UIElement> fill_;
    Ref<UIElement> handle_;
};

}  // namespace platform
