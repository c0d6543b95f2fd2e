/*
 * Assembles small level scenes from text and checks which faults the level checker reports for
 * them. Level() joins JSON fragments into one scene, GameContent puts the scenes into a content
 * tree, and LevelCheck::CheckAll() reads that tree in one pass. A sound level must give no faults;
 * each broken one must give at least the fault listed beside it. Cases and faults are linked by
 * file name, so a case's position in the list decides which scene file it is matched against.
 */
#include "app/level_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_content.h"

namespace {

using app::LevelCheck;

/// A level scene from its parts: the bastions (instances with their overrides), the field and
/// the installers.
std::string Level(const std::string& bastions, const std::string& field, const std::string& installers) {
    // The launcher always comes first, which is why the other fragments start with a comma and why
    // an empty fragment still leaves valid JSON. With the usual parts the array is launcher 0,
    // player's bastion 1, enemy's bastion 2, field 3, installer 4; the expected pointers below
    // count on that order.
    return R"({"type": "scene", "name": "Test", "objects": [
      {"name": "Launcher", "id": "launcher", "position": [2.5, 2, 0]})" +
           bastions + field + installers + "]}";
}

// The ids `player` and `enemy` are what the installer's refs name, so a replacement for this
// fragment has to keep them.
const std::string kBastions = R"(,
      {"name": "Player bastion", "id": "player", "instance": "templates/bastions/outpost_player.json"},
      {"name": "Enemy bastion", "id": "enemy", "instance": "templates/bastions/outpost_enemy.json"})";
const std::string kField = R"(,
      {"name": "Field", "instance": "templates/fields/funnel_field.json"})";

// An empty `enemy` writes a JSON null instead of a ref, and "player" makes both bastion fields
// point at the same object. Those are two of the faults tested below.
std::string Installer(const std::string& enemy = "enemy") {
    return R"(,
      {"name": "Level", "components": [{"type": "LevelInstaller", "fields": {
        "_launcherSpawnpoint": {"ref": "launcher"}, "_playerBastion": {"ref": "player"},
        "_enemyBastion": )" +
           (enemy.empty() ? std::string("null") : "{\"ref\": \"" + enemy + "\"}") + R"(,
        "_pointsManagerInstaller": {}}}]})";
}

TEST(LevelCheck, ASoundLevelHasNoFault) {
    game_content::GameContent content({Level(kBastions, kField, Installer())});
    EXPECT_TRUE(LevelCheck::CheckAll(content.Root()).empty());
}

TEST(LevelCheck, EachFaultOfALevelIsNamedWithItsFileAndPointer) {
    // The points of a field without its respawn zone: the field's points, no zone.
    const std::string pointsOnly = R"(,
      {"name": "Point", "instance": "templates/points/stickman_point.json", "position": [2, -10, 0]})";
    // The player's outpost made to start with more warriors than it has stickman slots.
    const std::string greedy = R"(,
      {"name": "Player bastion", "id": "player", "instance": "templates/bastions/greedy_player.json"},
      {"name": "Enemy bastion", "id": "enemy", "instance": "templates/bastions/outpost_enemy.json"})";
    // The level itself asks more stickmen of the enemy's outpost than it has slots for.
    const std::string overridden = R"(,
      {"name": "Player bastion", "id": "player", "instance": "templates/bastions/outpost_player.json"},
      {"name": "Enemy bastion", "id": "enemy", "instance": "templates/bastions/outpost_enemy.json",
       "overrides": {"bastion": {"_initialWarriorsCount": 7}}})";
    struct Case {
        std::string level;
        std::string pointer;
        std::string message;
    };
    // Case i is checked against scenes/levels/test_(i+1).json, so the first entry belongs to
    // test_1.json. Two installers sit at indexes 4 and 5, and the fault is expected at the first
    // of them.
    const std::vector<Case> cases{
        {Level(kBastions, kField, ""), "/objects", "exactly one LevelInstaller, this one has 0"},
        {Level(kBastions, kField, Installer() + Installer()), "/objects/4/components/0",
         "exactly one LevelInstaller, this one has 2"},
        {Level(kBastions, kField, Installer("")), "/objects/4/components/0/fields/_enemyBastion",
         "no enemy's bastion"},
        {Level(kBastions, kField, Installer("player")), "/objects/4/components/0/fields/_enemyBastion",
         "the same bastion"},
        {Level(kBastions, pointsOnly, Installer()), "/objects", "no respawn zone"},
        {Level(greedy, kField, Installer()), "/objects/4/components/0/fields/_playerBastion",
         "starts with 40 warriors but has only"},
        {Level(overridden, kField, Installer()), "/objects/4/components/0/fields/_enemyBastion",
         "starts with 7 warriors but has only 6 stickman slots"},
    };
    std::vector<std::string> levels;
    for (const Case& c : cases) levels.push_back(c.level);
    // The content tree has to exist before the greedy template is made, since that file is derived
    // from a template inside the tree and written next to it.
    game_content::GameContent content(levels);
    std::stringstream outpost;
    outpost << std::ifstream(content.Root() / "templates/bastions/outpost_player.json").rdbuf();
    std::string greedyTemplate = outpost.str();
    // `count` is the start of the key, and the search for a comma, brace or newline from there
    // stops right after the value, as the key holds none of these. Key and value are replaced
    // together and the delimiter stays, so the JSON remains well formed.
    const std::size_t count = greedyTemplate.find("\"_initialWarriorsCount\": ");
    // Without the key, `replace` would throw on the position npos; stopping here gives a plain
    // failure instead.
    ASSERT_NE(count, std::string::npos);
    greedyTemplate.replace(count, greedyTemplate.find_first_of(",}\n", count) - count,
                           "\"_initialWarriorsCount\": 40");
    // The temporary stream is closed at the end of this statement, so the template is fully on
    // disk before CheckAll() reads it.
    std::ofstream(content.Root() / "templates/bastions/greedy_player.json") << greedyTemplate;
    const platform::ContentFaults faults = LevelCheck::CheckAll(content.Root());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string file = "scenes/levels/test_" + std::to_string(i + 1) + ".json";
        bool found = false;
        for (const platform::ContentFault& fault : faults) {
            // The file and pointer must match exactly, the message only in part. Further faults in
            // the list do not fail the test.
            found = found || (fault.file == file && fault.pointer == cases[i].pointer &&
                              fault.message.find(cases[i].message) != std::string::npos);
        }
        EXPECT_TRUE(found) << file << ": expected '" << cases[i].message << "' at " << cases[i].pointer;
    }
}

}  // namespace
