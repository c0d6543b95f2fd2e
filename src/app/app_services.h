#pragma once

#include <filesystem>

#include "app/app_options.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"

namespace app {

/// The plain services a run of the game owns, built from the common options: the saved
/// progress under `--data-dir` (or the user's data folder) and the analytics client, which
/// `--no-analytics` turns off.
class AppServices {
public:
    explicit AppServices(const AppOptions& options);

    /// The folder of the saved progress for these options.
    static std::filesystem::path DataDirectory(const AppOptions& options);

    platform::KeyValueStore& Store() { return store_; }
    platform::AnalyticsClient& Analytics() { return analytics_; }

private:
    platform::KeyValueStore store_;
    platform::AnalyticsClient analytics_;
};

}  // namespace app
