#include "app/app_services.h"

namespace app {

AppServices::AppServices(const AppOptions& options)
    : store_(DataDirectory(options)),
      analytics_(platform::AnalyticsClient::DefaultFile(), !options.noAnalytics) {}

std::filesystem::path AppServices::DataDirectory(const AppOptions& options) {
    if (options.dataDir.empty()) return platform::KeyValueStore::DefaultDirectory();
    return std::filesystem::path(options.dataDir);
}

}  // namespace app
