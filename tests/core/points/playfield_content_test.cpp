/*
 * Runs a table of deliberately broken playfield content through validation and pins the messages
 * that come back. Each entry pairs a file name with a JSON body built by Template and the messages
 * expected for it, so one file can plant several faults at once. The messages carry a JSON
 * pointer, which makes the order of the components inside a template part of the expectation. The
 * whole table goes to the checking helper in a single call at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/planted_faults.h"

namespace Core::Points {
namespace {

// Wraps a comma-separated list of component objects into a template with one root object. The text
// is only joined, not parsed, so the caller must supply balanced JSON without the outer brackets.
// The root's id is what the entries below mean by {"ref": "self"}: a collider or image field that
// refers to the object carrying the component itself.
std::string Template(const std::string& components) {
    // The first literal leaves the component array open, and the closing text ends the array, the
    // root and the document in that order.
    return R"({"type": "template", "root": {"name": "Broken", "id": "self", "components": [)" + components +
           "]}}";
}

using Planted = testsupport::PlantedFaults;

// Each broken piece of playfield content is listed with its file and the pointer of what is
// wrong, and nothing else is.
TEST(PlayfieldContent, ValidateListsEveryBrokenPointZoneCloudAndIcon) {
    // The number after /root/components/ counts from zero in the order written. In bomb.json the
    // SphereCollider is 0 and the PointBombObject is 1, so its faults are reported under
    // components/1; putting another component in front would shift them to 2. A bad value is
    // reported at the field's own pointer, while a field that is absent, such as
    // '_effectSpawnPosition', is reported at the component. The level entry leaves the 0 to 1
    // range on both sides, with 1.5 for one share and -0.5 for the other.
    const std::vector<Planted> planted{
        {"point_without_collider.json",
         Template(R"({"type": "PointObject", "fields": {"_allColliders": []}})"),
         {"point_without_collider.json:/root/components/0: PointObject: the point's object has no collider",
          "point_without_collider.json:/root/components/0/fields/_allColliders: a point needs at least one "
          "collider"}},
        {"point_trigger.json",
         Template(R"({"type": "SphereCollider", "fields": {"isTrigger": true}},
                     {"type": "BigStickmanPointObject", "fields": {"_allColliders": [{"ref": "self"}]}})"),
         {"point_trigger.json:/root/components/1: BigStickmanPointObject: a point's collider must not be a "
          "trigger"}},
        {"solid_zone.json",
         Template(R"({"type": "BoxCollider"}, {"type": "BallRespawnZone"})"),
         {"solid_zone.json:/root/components/1: BallRespawnZone: a ball zone's collider must be a trigger"}},
        {"gate_without_collider.json",
         Template(R"({"type": "BallMultiplierZone"})"),
         {"gate_without_collider.json:/root/components/0: BallMultiplierZone: a ball zone needs a trigger "
          "collider "
          "on its object"}},
        {"gate_without_room.json",
         Template(R"({"type": "BoxCollider", "fields": {"isTrigger": true}},
                     {"type": "BallMultiplierZone", "fields": {"_maxBallsInFlight": 0}})"),
         {"gate_without_room.json:/root/components/1/fields/_maxBallsInFlight: '_maxBallsInFlight' must be "
          "more than "
          "zero"}},
        {"cloud.json",
         Template(R"({"type": "Cloud", "fields": {"_moveAmplitude": -1, "_moveFrequence": -0.5}})"),
         {"cloud.json:/root/components/0/fields/_moveAmplitude: '_moveAmplitude' must not be negative",
          "cloud.json:/root/components/0/fields/_moveFrequence: '_moveFrequence' must not be negative"}},
        {"bomb.json",
         Template(R"({"type": "SphereCollider"},
                     {"type": "PointBombObject", "fields": {"_allColliders": [{"ref": "self"}], "_blowForce": -2}})"),
         {"bomb.json:/root/components/1/fields/_blowForce: '_blowForce' must not be negative",
          "bomb.json:/root/components/1: PointBombObject needs its field '_effectSpawnPosition'"}},
        {"icon.json",
         Template(R"({"type": "UIElement"}, {"type": "Image"},
                     {"type": "PointCollectingEffectItem", "fields": {"_speed": -5,
                      "_speedCurve": {"keys": [{"time": 0, "value": 1}]}, "_distanceToReachDestination": -1}},
                     {"type": "PointCollectingEffectItemAnimation", "fields": {"_imageToAnimate": {"ref": "self"},
                      "_animationSprites": ["square"], "_frameTime": -0.1}})"),
         {"icon.json:/root/components/2/fields/_speed: '_speed' must be more than zero",
          "icon.json:/root/components/2/fields/_distanceToReachDestination: '_distanceToReachDestination' "
          "must not be negative",
          "icon.json:/root/components/3/fields/_frameTime: '_frameTime' must be more than zero"}},
        {"icon_without_curve.json",
         Template(
             R"({"type": "UIElement"}, {"type": "PointCollectingEffectItem", "fields": {"_speed": 900}})"),
         {"icon_without_curve.json:/root/components/1: _speedCurve: the speed curve needs at least one key"}},
        {"stalled_icon.json",
         Template(R"({"type": "UIElement"},
                     {"type": "PointCollectingEffectItem", "fields": {"_speedCurve": {"keys": [
                      {"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})"),
         {"stalled_icon.json:/root/components/1/fields/_speedCurve: the speed curve must be greater than 0 "
          "at the "
          "start"}},
        {"level.json",
         Template(
             R"({"type": "LevelInstaller", "fields": {"_pointsManagerInstaller": {"_refreshAtShare": 1.5},
                      "_enemySettings": {"_throwBallDelay": -2, "_randomBias": -0.5}}})"),
         {"level.json:/root/components/0/fields/_pointsManagerInstaller/_refreshAtShare: '_refreshAtShare' "
          "must "
          "lie between 0 and 1",
          "level.json:/root/components/0/fields/_enemySettings/_throwBallDelay: '_throwBallDelay' must not "
          "be "
          "negative",
          "level.json:/root/components/0/fields/_enemySettings/_randomBias: '_randomBias' must lie between 0 "
          "and 1"}},
    };
    // The comparison covers the complete list, so a new validation rule that also trips on one of
    // these bodies needs its message added to that entry. The valid components beside a fault,
    // such as a trigger collider next to a gate, are there to keep further messages from
    // appearing.
    testsupport::ExpectValidateListsExactly(planted);
}

}  // namespace
}  // namespace Core::Points
