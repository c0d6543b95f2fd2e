/*
 * Plants a set of broken throw assets and checks the faults that validation reports for them. Each
 * entry pairs a file name and its JSON text with the lines expected for it. Slingshot, ball and
 * guard cases go through a helper that wraps components into a template, while the team and
 * installer cases are written out as data records. The whole list is handed over in one call at
 * the end.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/planted_faults.h"

namespace Core::BallSystem {
namespace {

// Both arguments are comma-separated JSON objects without the enclosing brackets, pasted in
// unescaped. Their order matters, because a component's place in the string becomes its index in
// the expected pointer: the third one is /root/components/2. With no children given, the result
// still holds an empty array.
std::string Template(const std::string& components, const std::string& children = "") {
    return R"({"type": "template", "root": {"name": "Broken", "id": "self", "components": [)" + components +
           "], \"children\": [" + children + "]}}";
}

// Added as a child so that {"ref": "anchor"} names an object that exists in the file. It is a
// plain C string, so a case that appends more text has to wrap it in std::string first.
const char* const kAnchor = R"({"name": "Anchor", "id": "anchor", "components": [{"type": "CameraAnchor"}]})";
const char* const kAim = R"({"name": "Aim", "id": "aim", "components": [{"type": "AimTrajectory"}]})";

using Planted = testsupport::PlantedFaults;

// Each broken piece of throw content is listed with its file and the pointer of what is wrong,
// and nothing else is.
TEST(ThrowContent, ValidateListsEveryBrokenBallSlingshotAndTeamAsset) {
    // Expected lines read file:pointer: message. A missing field is reported at the component that
    // lacks it, a bad value at the field itself. A data record's own pointer is empty, hence the
    // double colon in "installer.json::". Faults about a ball's neighbours are reported at the
    // Ball: in ball_as_trigger.json the bad values sit in components 0 and 1, but both lines name
    // index 2. In guard_inside_out.json only x is reversed (10 to -10), which is enough to be
    // refused.
    const std::vector<Planted> planted{
        {"slingshot_without_force.json",
         Template(
             R"({"type": "Slingshot", "fields": {"_cameraAnchor": {"ref": "anchor"}, "_aimTrajectory": {"ref": "aim"}}})",
             std::string(kAnchor) + "," + kAim),
         {"slingshot_without_force.json:/root/components/0: Slingshot needs its field '_launchForce'"}},
        {"slingshot_backwards.json",
         Template(R"({"type": "Slingshot", "fields": {"_launchForce": -3, "_bandPull": -1,
                      "_cameraAnchor": {"ref": "anchor"}, "_aimTrajectory": {"ref": "aim"}}})",
                  std::string(kAnchor) + "," + kAim),
         {"slingshot_backwards.json:/root/components/0/fields/_bandPull: '_bandPull' must not be negative",
          "slingshot_backwards.json:/root/components/0/fields/_launchForce: '_launchForce' must be more than "
          "zero"}},
        {"ball_without_body.json",
         Template(
             R"({"type": "SphereCollider"}, {"type": "Ball", "fields": {"_cameraAnchor": {"ref": "anchor"}}})",
             kAnchor),
         {"ball_without_body.json:/root/components/1: Ball: a ball needs a rigid body on its root"}},
        {"ball_as_trigger.json",
         Template(R"({"type": "RigidBody", "fields": {"isKinematic": true}},
                     {"type": "SphereCollider", "fields": {"isTrigger": true}},
                     {"type": "Ball", "fields": {"_cameraAnchor": {"ref": "anchor"}}})",
                  kAnchor),
         {"ball_as_trigger.json:/root/components/2: Ball: a ball's collider must not be a trigger",
          "ball_as_trigger.json:/root/components/2: Ball: a ball's rigid body must not be kinematic"}},
        {"guard_without_time.json",
         Template(R"({"type": "RigidBody"}, {"type": "SphereCollider"},
                     {"type": "Ball", "fields": {"_cameraAnchor": {"ref": "anchor"}}},
                     {"type": "BallThrowGuard", "fields": {"_restSeconds": 0}})",
                  kAnchor),
         {"guard_without_time.json:/root/components/3/fields/_restSeconds: '_restSeconds' must be more than "
          "zero"}},
        {"guard_inside_out.json",
         Template(R"({"type": "RigidBody"}, {"type": "SphereCollider"},
                     {"type": "Ball", "fields": {"_cameraAnchor": {"ref": "anchor"}}},
                     {"type": "BallThrowGuard", "fields": {"_levelMin": [10, 0], "_levelMax": [-10, 5]}})",
                  kAnchor),
         {"guard_inside_out.json:/root/components/3/fields/_levelMax: the level's area must lie above and "
          "right of _levelMin"}},
        {"team.json",
         R"({"type": "data", "record": "TeamPrefab", "fields": {"_teamData": {"_ballFactory": {"_ball": "",
             "_settings": {"_ballCollisionFXName": ""}}}}})",
         {"team.json:/fields/_teamData/_ballFactory/_ball: '_ball' must not be empty",
          "team.json:/fields/_teamData/_ballFactory/_settings/_ballCollisionFXName: '_ballCollisionFXName' "
          "must not be empty"}},
        {"installer.json",
         R"({"type": "data", "record": "TeamFactoryInstaller", "fields": {"_enemyTeamSettings": {"_throwBallDelay": -1,
             "_randomBias": 1.5}}})",
         {"installer.json:/fields/_enemyTeamSettings/_throwBallDelay: '_throwBallDelay' must not be negative",
          "installer.json:/fields/_enemyTeamSettings/_randomBias: '_randomBias' must lie between 0 and 1",
          "installer.json:: TeamFactoryInstaller needs its field '_enemyTeamPrefab'",
          "installer.json:: TeamFactoryInstaller needs its field '_playerTeamPrefab'"}},
    };
    // Several entries expect more than one line, so a check that stopped at the first fault in a
    // file would fail here.
    testsupport::ExpectValidateListsExactly(planted);
}

}  // namespace
}  // namespace Core::BallSystem
