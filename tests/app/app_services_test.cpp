#include "app/app_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/storage/temp_dir.h"

namespace {

using testsupport::EnvGuard;
using testsupport::TempDir;

struct AppServicesTest : ::testing::Test {
    TempDir root;
    EnvGuard data{"XDG_DATA_HOME", (root.Path() / "data").c_str()};
    EnvGuard state{"XDG_STATE_HOME", (root.Path() / "state").c_str()};
};

TEST_F(AppServicesTest, SavedProgressGoesToTheDataDirOptionOrTheUserDataFolder) {
    app::AppOptions options;
    EXPECT_EQ(app::AppServices::DataDirectory(options), root.Path() / "data" / "siegeball");

    options.dataDir = (root.Path() / "elsewhere").string();
    {
        app::AppServices services(options);
        services.Store().SetInt("levelindex", 4);
    }
    app::AppServices again(options);
    EXPECT_EQ(again.Store().GetInt("levelindex"), 4);
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "elsewhere" / "store.json"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "data" / "siegeball" / "store.json"));
}

TEST_F(AppServicesTest, NoAnalyticsOptionWritesNoEvents) {
    const auto file = root.Path() / "state" / "siegeball" / "analytics.jsonl";
    app::AppOptions options;
    options.noAnalytics = true;
    {
        app::AppServices services(options);
        EXPECT_FALSE(services.Analytics().IsEnabled());
        services.Analytics().Initialize();
        services.Analytics().DesignEvent("tutorial", {}, false);
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    options.noAnalytics = false;
    app::AppServices services(options);
    services.Analytics().Initialize();
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
