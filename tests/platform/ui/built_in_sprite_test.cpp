#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/render/particle_emitter.h"
#include "platform/time/headless_app.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SIEGEBALL_TEST_DATA) / "sprites";

// Built-in sprites are drawn by the renderer: authoring one by name needs no file, while a
// misspelt name is still a missing file with its place in the document.
TEST(BuiltInSpriteContent, NamedShapesLoadAndMisspeltOnesAreMissingFiles) {
    HeadlessApp app;
    auto& loader = app.GetWorld().Service<ContentLoader>();
    loader.SetContentRoot(kContent);

    SceneObject& shapes = loader.Instantiate({"templates/shapes.json"});
    EXPECT_EQ(shapes.Find("Badge")->GetComponent<Image>()->Sprite().path, "circle");
    EXPECT_EQ(shapes.Find("Glow")->GetComponent<ParticleEmitter>()->Sprite().path, "soft");

    try {
        loader.Instantiate({"templates/misspelt.json"});
        FAIL() << "a misspelt sprite must not load";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "templates/misspelt.json");
        EXPECT_EQ(e.Pointer(), "/root/children/0/components/1/fields/sprite");
    }
}

}  // namespace
}  // namespace platform
