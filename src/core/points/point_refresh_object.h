#pragma once

#include <string>

#include "core/points/point_object.h"

namespace Core::Points {

/// Brings every collected point of the field back when a ball hits it, is collected itself,
/// then regrows from nothing; until it has regrown it ignores balls.
class PointRefreshObject : public PointObject {
public:
    static void Reflect(platform::TypeBuilder<PointRefreshObject>& type);
    std::string TypeName() const override { return "PointRefreshObject"; }

    /// A field refresh leaves this point as it is: it regrows on its own.
    void Refresh() override;
    void OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball) override;
    /// Regrown: back on the field and ready for balls.
    void OnFullyScaled();

    bool IsAbleToInteract() const { return _isAbleToInteract; }
    float ResizeSpeed() const { return _resizeSpeed; }

    void Update() override;

private:
    float _resizeSpeed = 0.1f;
    bool _isAbleToInteract = false;
};

}  // namespace Core::Points
