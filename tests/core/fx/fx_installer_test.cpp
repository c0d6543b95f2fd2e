/*
 * Tests loading effect templates from JSON files and building a player from them. The fixture
 * writes effect files to a scratch folder, points the world's content loader at it, and each test
 * hands an installer a list of paths. LoadAllFXEffects turns the paths into inactive templates in
 * the game scene, and CreateFXPlayer then gives a player that copies them by id. The cases cover
 * missing templates, list order, a repeated load and failing files.
 */
#include "core/fx/fx_installer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fx_test_world.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"

namespace Core::FX {
namespace {

namespace fs = std::filesystem;

/// A content root in a fresh folder holding a few small effect files.
class TempContent {
public:
    TempContent() {
        std::string pattern = (fs::temp_directory_path() / "siegeball-fx-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the buffer it is given, so the pattern has
        // to be a mutable string.
        root_ = mkdtemp(pattern.data());
    }
    ~TempContent() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void Write(const std::string& path, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test loads it.
        std::ofstream(root_ / path) << text;
    }
    /// A template whose root carries an effect with that id and one child named `look`.
    void WriteEffect(const std::string& path, const std::string& id, const std::string& look) const {
        // The id and the look are spliced in unescaped, so they must not hold quotes or
        // backslashes. With "Same" and "First look" the root's _id becomes "Same" and its only
        // child is named "First look".
        Write(path, R"({"type": "template", "root": {"name": "FX", "position": [1, 2, 3],
            "components": [{"type": "FXEffect", "fields": {"_id": ")" +
                        id + R"("}}], "children": [{"name": ")" + look + R"("}]}})");
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

FXInstaller InstallerOf(std::vector<std::string> paths) {
    FXInstaller installer;
    std::vector<platform::AssetRef> refs;
    for (auto& path : paths) refs.push_back({std::move(path)});
    installer.SetFXEffects(std::move(refs));
    return installer;
}

class FXInstallerTest : public testing::Test {
protected:
    FXInstallerTest() {
        // Installer paths such as first.json are relative to this root, so it is set before a test
        // loads anything.
        w.World().Service<platform::ContentLoader>().SetContentRoot(content.Root());
        content.WriteEffect("first.json", "Same", "First look");
        content.WriteEffect("second.json", "Same", "Second look");
        content.WriteEffect("other.json", "Other", "Other look");
        content.Write("plain.json", R"({"type": "template", "root": {"name": "Plain"}})");
        content.Write("broken.json", R"({"type": "template", "root": {"name": "Broken", "components": [)");
    }

    // Declared before the world and so destroyed after it: the folder outlives the world that
    // reads from it.
    TempContent content;
    Testing::FXTestWorld w;
};

TEST_F(FXInstallerTest, CreateFXPlayerWithNothingLoadedIsAnApplicationError) {
    // One installer has a path but was not loaded, the other was loaded with no paths; both must
    // end in the same error.
    FXInstaller neverLoaded = InstallerOf({"other.json"});
    FXInstaller emptyList = InstallerOf({});
    emptyList.LoadAllFXEffects(w.World());
    for (const FXInstaller* installer : {&neverLoaded, &emptyList}) {
        try {
            installer->CreateFXPlayer();
            ADD_FAILURE() << "no error";
        } catch (const platform::ApplicationError& e) {
            EXPECT_STREQ(e.what(), "No FX Effects was loaded. Use LoadAllFXEffects() to load");
        }
    }
}

TEST_F(FXInstallerTest, LoadsInListOrderAndKeepsTheTemplatesInactive) {
    FXInstaller installer = InstallerOf({"other.json", "first.json", "second.json"});
    installer.LoadAllFXEffects(w.World());

    const auto& loaded = installer.LoadedFXEffects();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->ID(), "Other");
    EXPECT_NE(loaded[1]->GetObject().Find("First look"), nullptr);
    EXPECT_NE(loaded[2]->GetObject().Find("Second look"), nullptr);
    for (const auto& fx : loaded) {
        EXPECT_FALSE(fx->GetObject().IsActiveInHierarchy());
        EXPECT_FALSE(fx->IsAwake()) << "a template never runs";
        EXPECT_EQ(&fx->GetObject().GetScene(), &w.World().GameScene()) << "templates outlive level scenes";
    }

    platform::LogCapture log;
    FXPlayer player = installer.CreateFXPlayer();
    FXEffect& fx = player.Create("Same");
    EXPECT_NE(fx.GetObject().Find("First look"), nullptr) << "the earlier template in the list wins";
    EXPECT_EQ(fx.GetObject().Position(), (platform::Vec3{1, 2, 3}))
        << "the copy stands where the file places it";
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Dublicate detected at ID: Same. Selecting first"), 1);
}

TEST_F(FXInstallerTest, LoadingAgainReplacesTheLoadedList) {
    // Objects the game scene keeps, not counting those on their way out.
    auto kept = [&] {
        std::vector<std::string> names;
        for (const auto& o : w.World().GameScene().Objects()) {
            if (!o->IsDestroyPending()) names.push_back(o->Name());
        }
        return names;
    };
    FXInstaller installer = InstallerOf({"other.json", "first.json"});
    installer.LoadAllFXEffects(w.World());
    const std::vector<std::string> once = kept();
    // A copy of the reference, because the next load replaces the list it comes from; it turns
    // false once its effect is destroyed.
    const platform::Ref<FXEffect> firstOther = installer.LoadedFXEffects()[0];
    installer.LoadAllFXEffects(w.World());
    // Checked before any frame runs: the old templates may still be in the scene, marked for
    // destruction, and kept() leaves them out. After the step below, the raw object count has to
    // match as well.
    EXPECT_EQ(kept(), once) << "the second load's templates take the place of the first's";
    w.app.Step();
    EXPECT_FALSE(firstOther) << "the earlier templates are gone";
    EXPECT_EQ(w.World().GameScene().Objects().size(), once.size());
    ASSERT_EQ(installer.LoadedFXEffects().size(), 2u);
    EXPECT_EQ(installer.LoadedFXEffects()[0]->ID(), "Other");
    EXPECT_NE(installer.LoadedFXEffects()[1]->GetObject().Find("First look"), nullptr);
    EXPECT_EQ(installer.CreateFXPlayer().Create("Other").ID(), "Other");
}

TEST_F(FXInstallerTest, FailedLoadsReachTheCaller) {
    {
        // The good file comes first, so the load fails partway through the list.
        FXInstaller installer = InstallerOf({"other.json", "broken.json"});
        EXPECT_THROW(installer.LoadAllFXEffects(w.World()), platform::ContentError);
    }
    {
        FXInstaller installer = InstallerOf({"other.json", "missing.json"});
        EXPECT_THROW(installer.LoadAllFXEffects(w.World()), platform::ContentError);
    }
    {
        // This file parses, so the error is about the missing FXEffect and is an ApplicationError,
        // not a ContentError.
        FXInstaller installer = InstallerOf({"plain.json"});
        try {
            installer.LoadAllFXEffects(w.World());
            ADD_FAILURE() << "no error";
        } catch (const platform::ApplicationError& e) {
            EXPECT_STREQ(e.what(), "Effect template plain.json has no FXEffect on its root");
        }
        // Objects already marked for destruction leave the scene in this frame, so the scan sees
        // what the failed load really left.
        w.app.Step();
        for (const auto& object : w.World().GameScene().Objects()) EXPECT_NE(object->Name(), "Plain");
    }
}

}  // namespace
}  // namespace Core::FX
