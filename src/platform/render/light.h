#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform {

/// The scene's sun: a directional light shining along its object's +z axis, optionally
/// casting shadows. The renderer uses the first active one.
class Light : public Component {
public:
    static void Reflect(TypeBuilder<Light>& type);
    std::string TypeName() const override { return "Light"; }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    bool Shadows() const { return shadows_; }
    void SetShadows(bool shadows) { shadows_ = shadows; }
    /// 0 = shadows as bright as lit ground, 1 = only ambient light in shadow.
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength) { shadowStrength_ = strength; }
    /// How far from the camera shadows are drawn, in world units.
    float ShadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(float distance) { shadowDistance_ = distance; }

private:
    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 0.85f;
    float shadowDistance_ = 60.0f;
};

}  // namespace platform
