#pragma once

#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class Text;
}

namespace Core::BallSystem {
class IBall;
}

namespace Core::Teams {
class TeamBallThrowResult;
}

namespace Core::UI::Screens::Game {

/// How many warriors the current throw has collected and not yet delivered to the bastion.
class PointsScoreDisplay : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<PointsScoreDisplay>& type);
    std::string TypeName() const override { return "PointsScoreDisplay"; }

    /// Keeps the camera, shows the display with the count 0.
    void Initialize(platform::Ref<platform::Camera> camera);
    /// Shows the count 0 and follows no throw: a new battle starts so.
    void Clear();
    /// Follows the new throw's record from its first update on.
    void OnBallThrowStart(BallSystem::IBall& ball,
                          const std::shared_ptr<Teams::TeamBallThrowResult>& ballThrowResult);
    /// The unfed points of the record; 0 for no record or a count of 0.
    void OnPointsCollectedUpdated(const Teams::TeamBallThrowResult* throwResult, int count);
    /// Hides the display.
    void OnAttackStart();

    const std::string& CountText() const;

    void OnDestroy() override;

private:
    void Unsubscribe();

    platform::Ref<platform::Text> _countText;
    platform::Ref<platform::Camera> _camera;
    std::shared_ptr<Teams::TeamBallThrowResult> _currentThrowResult;
    platform::SubscriptionToken _subscription = 0;
};

}  // namespace Core::UI::Screens::Game
