/*
 * Supplies the colour a graphic draws with and finds its element; the tint is not reflected, so
 * only the colour and raycast flag are fields.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/ui_element.h"

namespace platform {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

Color Graphic::DrawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

UIElement* Graphic::Element() const {
    return GetComponent<UIElement>();
}

}  // namespace platform
