/*
 * Registers the image component and its fill method names for reflection, and keeps the fill
 * amount usable as a fraction.
 */
#include "platform/ui/image.h"

#include "platform/content/built_in_sprites.h"
#include "platform/math/mathf.h"

namespace platform {

// Named before the component that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::Image::FillMethod, {{"Horizontal", Image::FillMethod::Horizontal},
                                             {"Vertical", Image::FillMethod::Vertical},
                                             {"Radial", Image::FillMethod::Radial}})
SIEGEBALL_COMPONENT(platform::Image, "Image")

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Inherit<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

bool Image::IsBuiltInShape(const std::string& sprite) {
    return sprite.empty() || IsBuiltInSprite(sprite);
}

float Image::FillAmount() const {
    // Clamped on reading too: reflection is given the raw member, so a value can arrive without
    // passing through `SetFillAmount`. A stored 1.5 reads as 1.
    return Mathf::Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    // Out-of-range input is pulled in rather than rejected, so -0.2 stores 0.
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace platform
