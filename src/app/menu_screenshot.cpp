/*
 * Plays the game without a window until a battle is up, pauses it, opens the wanted menu and reads
 * back the last frame. The world is prepared and the screen sized before the session asks for the
 * game scene, and the renderer is created before the first step.
 */
#include "app/menu_screenshot.h"

#include <algorithm>

#include "app/app_services.h"
#include "app/game_session.h"
#include "core/game.h"
#include "core/game_menus.h"
#include "platform/base/error.h"
#include "platform/camera/screen.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace app {

// Built on first use and kept for the program's life, so the returned reference stays valid.
const std::vector<std::string>& MenuScreenshot::Screens() {
    static const std::vector<std::string> names{"pause", "settings", "levels"};
    return names;
}

bool MenuScreenshot::IsMenu(const std::string& screen) {
    const auto& names = Screens();
    return std::find(names.begin(), names.end(), screen) != names.end();
}

platform::PixelBuffer MenuScreenshot::Shoot(AppServices& services, const std::string& screen, int width,
                                            int height, const std::string& fontDir, int& level) {
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    services.Prepare(world);
    world.Service<platform::Screen>().SetSize(width, height);
    GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), nullptr,
                        services.Options().level);
    platform::RendererSettings settings;
    settings.contentRoot = services.ContentRoot().string();
    settings.fontDirectory = fontDir;
    platform::OffscreenRenderer renderer(world, width, height, settings);
    // The level up and its first view settled, as a player would pause it.
    Core::GameMenus* menus = nullptr;
    // Gives up after 60 * 60 = 3600 frames. The failure is checked after each step, so a broken
    // load is reported with its own reason and not as a timeout.
    for (long frame = 0; frame < 60L * 60 && menus == nullptr; ++frame) {
        app.Step(1);
        if (!session.Failure().empty()) throw platform::ApplicationError(session.Failure());
        const Core::Game* game = session.Game();
        if (game != nullptr && game->CurrentBattle() != nullptr)
            menus = world.FindObjectOfType<Core::GameMenus>();
    }
    if (menus == nullptr) throw platform::ApplicationError("The game never got to its first level");
    app.Step(60);
    // The pause comes first because the other two screens open over it; "pause" itself matches
    // neither test below.
    menus->Pause();
    if (screen == "settings") menus->ShowSettings();
    if (screen == "levels") menus->ShowLevels();
    // The menu has to pass through a frame before it can be in the picture.
    app.Step(2);
    // Asked of the running game, as the level played may differ from the one requested.
    level = session.Game()->CurrentLevelIndex();
    return renderer.ReadLastFrame();
}

}  // namespace app
