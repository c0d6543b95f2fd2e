#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform {

/// The sky and the ambient light of a scene. The sky is a gradient from `skyHorizon` to
/// `skyTop` above the horizon and to `skyBottom` below it; ambient light comes from above in
/// `ambientSky` and from below in `ambientGround`. Without one, the camera's background
/// colour fills the screen and a neutral ambient light is used. The first active one counts.
class RenderEnvironment : public Component {
public:
    static void Reflect(TypeBuilder<RenderEnvironment>& type);
    std::string TypeName() const override { return "RenderEnvironment"; }

    Color SkyTop() const { return skyTop_; }
    void SetSkyTop(Color c) { skyTop_ = c; }
    Color SkyHorizon() const { return skyHorizon_; }
    void SetSkyHorizon(Color c) { skyHorizon_ = c; }
    Color SkyBottom() const { return skyBottom_; }
    void SetSkyBottom(Color c) { skyBottom_ = c; }
    Color AmbientSky() const { return ambientSky_; }
    void SetAmbientSky(Color c) { ambientSky_ = c; }
    Color AmbientGround() const { return ambientGround_; }
    void SetAmbientGround(Color c) { ambientGround_ = c; }

    /// The ambient light used when a scene has no environment.
    static constexpr Color kDefaultAmbientSky{0.42f, 0.45f, 0.52f, 1.0f};
    static constexpr Color kDefaultAmbientGround{0.25f, 0.24f, 0.22f, 1.0f};

private:
    Color skyTop_{0.22f, 0.45f, 0.80f, 1.0f};
    Color skyHorizon_{0.70f, 0.82f, 0.93f, 1.0f};
    Color skyBottom_{0.45f, 0.47f, 0.50f, 1.0f};
    Color ambientSky_ = kDefaultAmbientSky;
    Color ambientGround_ = kDefaultAmbientGround;
};

}  // namespace platform
