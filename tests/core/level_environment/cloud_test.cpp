/*
 * Drives a Cloud component through a headless app and judges it by the box its positions fill. The
 * tests call Watch, which writes a one-object template into a temporary content root, instantiates
 * it, steps the app and folds each new position into a Drift. The tests then compare the two
 * corners of that box with the placed position, or with the box from another run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../platform/storage/temp_dir.h"
#include "core/level_environment/scenery/cloud.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace Core::LevelEnviroment::Enviroment {
namespace {

// The position in this text is repeated as (4, 10, 6) in the tests, so change them together.
// std::to_string writes six decimals, so 0.5 becomes 0.500000.
std::string CloudTemplate(float amplitude, float frequence) {
    return R"({"type": "template", "root": {"name": "Cloud", "position": [4, 10, 6], "components": [
        {"type": "Cloud", "fields": {"_moveAmplitude": )" +
           std::to_string(amplitude) + R"(, "_moveFrequence": )" + std::to_string(frequence) + "}}]}}";
}

// The corners start inverted, so the first Add replaces both with the same point. Without an Add
// the box stays inverted, with least above most.
struct Drift {
    platform::Vec3 least{1e9f, 1e9f, 1e9f};
    platform::Vec3 most{-1e9f, -1e9f, -1e9f};
    void Add(platform::Vec3 p) {
        least = {std::min(least.x, p.x), std::min(least.y, p.y), std::min(least.z, p.z)};
        most = {std::max(most.x, p.x), std::max(most.y, p.y), std::max(most.z, p.z)};
    }
};

// Sampling begins after the first step, so the untouched starting position is not itself recorded.
Drift Watch(float amplitude, int frames, std::uint64_t seed = 7) {
    testsupport::TempDir root;
    testsupport::WriteFile(root / "cloud.json", CloudTemplate(amplitude, 0.5f));
    platform::HeadlessApp app(seed);
    app.GetWorld().Service<platform::ContentLoader>().SetContentRoot(root.Path());
    platform::SceneObject& cloud =
        app.GetWorld().Service<platform::ContentLoader>().Instantiate({"cloud.json"});
    Drift drift;
    for (int i = 0; i < frames; ++i) {
        app.Step();
        drift.Add(cloud.Position());
    }
    return drift;
}

TEST(Cloud, WithoutAmplitudeItStaysWhereItWasPlaced) {
    const Drift drift = Watch(0.0f, 300);
    EXPECT_EQ(drift.least, platform::Vec3(4, 10, 6));
    EXPECT_EQ(drift.most, platform::Vec3(4, 10, 6));
}

TEST(Cloud, ItDriftsOnEveryAxisBetweenItsPlaceAndAboutTheAmplitudeMore) {
    const Drift drift = Watch(2.0f, 60 * 40);
    const platform::Vec3 start{4, 10, 6};
    for (int axis = 0; axis < 3; ++axis) {
        // Offsets are relative to the placed position: a least y of 10.4 gives 0.4 on axis 1.
        const float least = (&drift.least.x)[axis] - (&start.x)[axis];
        const float most = (&drift.most.x)[axis] - (&start.x)[axis];
        EXPECT_GE(least, -0.05f) << "axis " << axis;
        EXPECT_LE(most, 2.1f) << "axis " << axis;
        // The limits above would also pass a cloud standing still; this span catches one axis that
        // does not move.
        EXPECT_GT(most - least, 0.3f) << "axis " << axis << " hardly moved";
    }
}

TEST(Cloud, TheSameWorldSeedDriftsTheSameWayAndAnotherSeedDiffers) {
    const Drift a = Watch(2.0f, 600, 11);
    const Drift b = Watch(2.0f, 600, 11);
    const Drift c = Watch(2.0f, 600, 12);
    EXPECT_EQ(a.least, b.least);
    EXPECT_EQ(a.most, b.most);
    // One differing corner is enough, since two seeds could share the other by chance.
    EXPECT_FALSE(a.least == c.least && a.most == c.most);
}

}  // namespace
}  // namespace Core::LevelEnviroment::Enviroment
