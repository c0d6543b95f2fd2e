#pragma once

#include <string>

#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/graphic.h"

namespace platform {

/// A coloured shape or picture filling its element's rect. The sprite is the path of a PNG
/// under the content root, or a built-in shape: "square" (also an empty sprite), "rounded",
/// "circle", "ring", "soft". The fill amount hides part of it: horizontal fills from the left,
/// vertical from the bottom, radial clockwise from the top.
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial };

    static void Reflect(TypeBuilder<Image>& type);
    std::string TypeName() const override { return "Image"; }

    /// Whether a sprite name is one of the built-in shapes (an empty name is the square).
    static bool IsBuiltInShape(const std::string& sprite);

    const AssetRef& Sprite() const { return sprite_; }
    void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
    /// 0..1 (clamped).
    float FillAmount() const;
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    AssetRef sprite_;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool preserveAspect_ = false;
};

}  // namespace platform
