/*
 * Shows how many points collected by the current throw are still unfed, recounting the throw's
 * record whenever it raises its update event. At most one record is followed at a time: `Clear`
 * and `OnBallThrowStart` drop the old subscription before the record changes. `OnAttackStart` only
 * hides the object, so the subscription lives on until one of those two, or destruction, ends it.
 */
#include "core/ui/screens/game/points_score_display.h"

#include <utility>

#include "core/points/point_object.h"
#include "core/teams/team_ball_throw_result.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::PointsScoreDisplay, "PointsScoreDisplay")

namespace Core::UI::Screens::Game {

void PointsScoreDisplay::Reflect(platform::TypeBuilder<PointsScoreDisplay>& type) {
    type.Field("_countText", &PointsScoreDisplay::_countText).Rule(platform::FieldRules::NotEmpty).Required();
}

void PointsScoreDisplay::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
    Clear();
}

void PointsScoreDisplay::Clear() {
    GetObject().SetActive(true);
    // Must come before the reset: the token can only be handed back to the record that issued it.
    Unsubscribe();
    _currentThrowResult.reset();
    OnPointsCollectedUpdated(nullptr, 0);
}

void PointsScoreDisplay::OnBallThrowStart(
    BallSystem::IBall&, const std::shared_ptr<Teams::TeamBallThrowResult>& ballThrowResult) {
    GetObject().SetActive(true);
    Unsubscribe();
    _currentThrowResult = ballThrowResult;
    // Without a record the text keeps its last number, since nothing here rewrites it.
    if (_currentThrowResult == nullptr) return;
    _subscription = _currentThrowResult->PointsCollectedUpdated.Subscribe(
        [this](Teams::TeamBallThrowResult& result, int count) { OnPointsCollectedUpdated(&result, count); });
}

void PointsScoreDisplay::OnPointsCollectedUpdated(const Teams::TeamBallThrowResult* throwResult, int count) {
    int unfed = 0;
    // `count` only decides whether to look; the number shown comes from the record. With five
    // collected points, two of them fed, the text is "3".
    if (throwResult != nullptr && count != 0) {
        for (const auto& point : throwResult->CollectedPoints()) {
            if (const Points::PointObject* p = point.Get(); p != nullptr && !p->IsFeeded()) ++unfed;
        }
    }
    _countText->SetText(std::to_string(unfed));
}

void PointsScoreDisplay::OnAttackStart() {
    GetObject().SetActive(false);
}

const std::string& PointsScoreDisplay::CountText() const {
    return _countText->GetText();
}

void PointsScoreDisplay::Unsubscribe() {
    if (_currentThrowResult != nullptr && _subscription != 0)
        _currentThrowResult->PointsCollectedUpdated.Unsubscribe(_subscription);
    _subscription = 0;
}

void PointsScoreDisplay::OnDestroy() {
    Unsubscribe();
}

}  // namespace Core::UI::Screens::Game
