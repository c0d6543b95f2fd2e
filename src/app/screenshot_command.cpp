/*
 * Draws one PNG of the game without a window. Shoot picks the subject from the options: a phase
 * the bot plays up to, a menu, a thrown ball, a volley, a screen or effect on a small stage, an
 * authored scene, or the level itself. Most of them share one path: fill the world, create the
 * offscreen renderer, step the frames, then save the last one. Phases and menus take their own way
 * and return early. The options live in a static that AddScreenshotOptions resets and binds, so
 * parsing must come before RunScreenshot.
 */
#include "app/screenshot_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/menu_screenshot.h"
#include "app/option_checks.h"
#include "app/play_command.h"
#include "app/screenshot_subject.h"
#include "app/screenshot_target.h"
#include "app/sim/bot.h"
#include "app/volley_screenshot.h"
#include "core/battle_system/battle.h"
#include "core/game.h"
#include "core/game_environment.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "platform/base/error.h"
#include "platform/camera/screen.h"
#include "platform/content/content_loader.h"
#include "platform/content/document.h"
#include "platform/content/parsed_file.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace app {
namespace {

// An empty string means the option was not given, which is how Shoot decides what to draw. When
// several subjects are given the first in its order wins: phase, menu screen, field, volley,
// screen or effect, scene.
struct ScreenshotOptions {
    std::string size = "540x960";
    int frames = 60;
    std::string out = "screenshot.png";
    std::string scene;
    std::string screen;
    std::string effect;
    std::string field;
    std::string volley;
    std::string fontDir;
    std::string phase;
    bool debug = false;
};

// Shared between the two entry points: the parser writes through references into it, and
// RunScreenshot reads it afterwards.
ScreenshotOptions& Options() {
    static ScreenshotOptions options;
    return options;
}

/// Puts the scene or template at `path` into the world. A scene completes in the first
/// frame's input step; a failed load is written to `failure` then.
void LoadAuthored(platform::World& world, const std::string& root, const std::string& path,
                  const std::shared_ptr<std::string>& failure) {
    auto& content = world.Service<platform::ContentLoader>();
    content.SetContentRoot(root);
    const std::shared_ptr<const platform::ParsedFile> parsed = content.Library().Parse(path);
    if (!parsed->Ok()) {
        // The first fault is shown together with the number of further ones: three faults give the
        // first and 2. A file that failed without listing a fault gets a general one, so that
        // front() is not called on an empty list.
        throw platform::ContentError(parsed->faults.empty()
                                         ? platform::ContentFault{path, "", "cannot be read"}
                                         : parsed->faults.front(),
                                     parsed->faults.empty() ? 0 : parsed->faults.size() - 1);
    }
    switch (parsed->document->kind) {
        case platform::DocumentKind::Template:
            content.Instantiate({path});
            return;
        case platform::DocumentKind::Scene:
            // The callback runs during a later frame, after this function has returned, so it
            // holds its own share of the failure text. Shoot looks at that text after the first
            // step.
            content.LoadSceneAsync({path}, 0, [failure](const platform::SceneLoadResult& result) {
                if (result.status == platform::SceneLoadStatus::Failed) *failure = result.error;
            });
            return;
        case platform::DocumentKind::Data:
            throw platform::ArgumentError(path + " is a data asset, not a scene or a template");
    }
}

/// The camera state of each phase that `--phase` names.
std::string StateOfPhase(const std::string& phase) {
    if (phase == "launcher") return "WatchLauncher";
    if (phase == "flight") return "BallWatch";
    if (phase == "feed") return "BastionWatch";
    if (phase == "aim") return "Shooting";
    if (phase == "volley") return "FightWatch";
    // This is the "end" phase; the option's check lets no other unlisted name through.
    return "BattleDone";
}

/// Lets the bot play the level until the phase has been on screen for a moment, then draws
/// it. Nothing is saved: the progress is read, the level to play is handed to the game.
int ShootPhase(AppServices& services, const ScreenshotOptions& shot, int width, int height) {
    // The app is declared first so that the session and the renderer, which use its world, are
    // destroyed before it.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    services.Prepare(world);
    world.Service<platform::Screen>().SetSize(width, height);
    world.Service<Core::GameEnvironment>().ShowDebugOverlay = shot.debug;
    GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), nullptr,
                        services.StartLevel());
    // The bot plays in the player's place, seeded from the services, so the seed takes part in
    // deciding how the moves go.
    world.CreateObjectIn(world.GameScene(), "Bot")
        .AddComponent<sim::Bot>()
        .Initialize(sim::Bot::Kind::Aimer, services.Seed());
    platform::RendererSettings settings;
    settings.contentRoot = services.ContentRoot().string();
    settings.fontDirectory = shot.fontDir;
    platform::OffscreenRenderer renderer(world, width, height, settings);
    const std::string state = StateOfPhase(shot.phase);
    // A phase is drawn the first time its view is played: `hold` seconds into it (the volley with
    // the arrows in the air, the archers drawing for two seconds), or at its last frame when it
    // ends sooner (the launcher with the slingshot pulled, just before the bot lets go). The aim
    // is drawn at the last frame of the bot's drag, while the arc shows where the shot goes.
    const bool aim = shot.phase == "aim";
    // If the view begins at 4.0 s, a hold of 0.9 ends the loop at the first frame at or past 4.9
    // s. Should the view end at 4.5 s, the picture from its last frame is used.
    const double hold = shot.phase == "volley" ? 3.2 : 0.9;
    double since = -1.0;
    std::optional<platform::PixelBuffer> picture;
    // Twenty minutes of game time at 60 frames a second, 72000 frames, so a game that never
    // reaches the phase still ends the command.
    const long limit = 60L * 60 * 20;
    for (long frame = 0; frame < limit; ++frame) {
        app.Step(1);
        if (!session.Failure().empty()) throw platform::ApplicationError(session.Failure());
        if (aim) {
            const auto* input =
                world.FindObjectOfType<Core::Teams::Player::PlayerBastionShootSlingshotInput>();
            // Each frame of the drag replaces the picture. The first frame without a held shot
            // finds one already taken and stops, which leaves the last frame of the drag. Before
            // the drag there is no picture and the search goes on.
            if (input != nullptr && input->IsHolded() && input->ShootTrajectory() != nullptr) {
                picture = renderer.ReadLastFrame();
            } else if (picture) {
                break;
            }
            continue;
        }
        if (sim::Bot::CameraState(world) != state) {
            // The view has ended before the hold was over, so the picture already taken stands.
            // Without this the loop would wait and draw the same view from a later move.
            if (picture) break;
            continue;
        }
        // A negative value marks a view not yet seen; the start time is set once and kept for the
        // rest of the view.
        if (since < 0.0) since = world.Time().time;
        picture = renderer.ReadLastFrame();
        if (world.Time().time - since >= hold) break;
    }
    if (!picture) {
        std::cerr << "siegeball screenshot: the game never reached the " << shot.phase << " phase\n";
        return 1;
    }
    ScreenshotTarget(shot.out).Save(*picture);
    // A throw that collects nothing has no feed view: the first one may then be the enemy's.
    const Core::Game* game = session.Game();
    // Team 0 is the player's. Once the battle is over no enemy move is reported, whichever team
    // had the last one.
    const bool enemyMoves = game != nullptr && game->CurrentBattle() != nullptr &&
                            game->CurrentBattle()->CurrentTeamMove() != 0 && !game->IsBattleOver();
    const char* mover = enemyMoves ? "the enemy's move" : "the player's move";
    std::cout << "siegeball screenshot: wrote " << shot.out << " (" << width << "x" << height << ", level "
              << services.StartLevel() << ", " << shot.phase << " phase at " << world.Time().time << " s"
              << (since >= 0.0 ? " (its view played from " + std::to_string(since) + " s)" : std::string())
              << ", " << mover << ")\n";
    return 0;
}

int Shoot(AppServices& services, const ScreenshotOptions& shot) {
    const AppOptions& options = services.Options();
    // Told before anything is drawn: a picture that cannot be kept is not worth the wait.
    if (const std::string refusal = ScreenshotTarget(shot.out).Refusal(); !refusal.empty()) {
        std::cerr << "siegeball screenshot: " << refusal << "\n";
        return 1;
    }
    int width = 0, height = 0;
    OptionChecks::ParseSize(shot.size, width, height);
    // The phase path builds its own app and session, so it leaves before the shared world below is
    // created.
    if (!shot.phase.empty()) return ShootPhase(services, shot, width, height);
    if (MenuScreenshot::IsMenu(shot.screen)) {
        // Filled in by the call with the zero-based level the menu was drawn over; the message
        // adds one, so 2 is told as level 3.
        int level = 0;
        ScreenshotTarget(shot.out).Save(
            MenuScreenshot::Shoot(services, shot.screen, width, height, shot.fontDir, level));
        std::cout << "siegeball screenshot: wrote " << shot.out << " (" << width << "x" << height << ", the "
                  << shot.screen << " screen over level " << level + 1 << ")\n";
        return 0;
    }
    platform::HeadlessApp app;
    services.Prepare(app.GetWorld());
    // Stays empty unless an authored scene fails to load, so the check after the first step is
    // harmless for the other subjects.
    const auto failure = std::make_shared<std::string>();
    // Owns the screens, effects and throw it puts into the world, so it has to live until the last
    // frame has been drawn. Being declared after the app, it is destroyed before the world.
    ScreenshotSubject subject;
    VolleyScreenshot volley(shot.volley);
    std::optional<GameSession> game;
    if (!shot.field.empty()) {
        subject.ThrowIntoField(app.GetWorld(), shot.field, options.seed);
    } else if (!shot.volley.empty()) {
        volley.Build(app.GetWorld());
    } else if (!shot.screen.empty() || !shot.effect.empty()) {
        ScreenshotSubject::BuildStage(app.GetWorld());
        if (!shot.screen.empty()) subject.ShowScreen(app.GetWorld(), shot.screen);
        if (!shot.effect.empty()) subject.PlayEffect(app.GetWorld(), shot.effect);
    } else if (shot.scene.empty()) {
        // The game itself, on the level asked for (or the saved one), as it stands after the
        // frames: the player has not touched it yet.
        app.GetWorld().Service<platform::Screen>().SetSize(width, height);
        app.GetWorld().Service<Core::GameEnvironment>().ShowDebugOverlay = shot.debug;
        game.emplace(app.GetWorld(), services.ContentRoot(), services.Store(), services.Analytics(), nullptr,
                     options.level);
    } else {
        LoadAuthored(app.GetWorld(), services.ContentRoot().string(), shot.scene, failure);
    }
    platform::RendererSettings settings;
    settings.contentRoot = services.ContentRoot().string();
    settings.fontDirectory = shot.fontDir;
    platform::OffscreenRenderer renderer(app.GetWorld(), width, height, settings);
    // One step is run by itself because a scene finishes loading in it; a failure is then reported
    // without running the remaining frames.
    app.Step(1);
    if (!failure->empty()) {
        std::cerr << "siegeball screenshot: " << *failure << "\n";
        return 1;
    }
    // The first step counts as a frame: 60 asked for are 1 and then 59. The option's minimum of 1
    // keeps this from going negative.
    app.Step(shot.frames - 1);
    if (game && !game->Failure().empty()) {
        std::cerr << "siegeball screenshot: " << game->Failure() << "\n";
        return 1;
    }
    ScreenshotTarget(shot.out).Save(renderer.ReadLastFrame());
    std::cout << "siegeball screenshot: wrote " << shot.out << " (" << width << "x" << height << ", frame "
              << shot.frames << ")\n";
    return 0;
}

}  // namespace

void AddScreenshotOptions(CLI::App& command) {
    ScreenshotOptions& o = Options();
    o = {};  // a new parse starts from the defaults, not from the last one's values
    command.add_option("--size", o.size, "Picture size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check(OptionChecks::Size());
    command
        .add_option("--frames", o.frames,
                    "Frames to run (1/60 s each) before the picture is taken (default 60)")
        ->check(OptionChecks::WholeNumber(1));
    command.add_option("--out", o.out, "PNG file to write (default screenshot.png)");
    command.add_option("--scene", o.scene,
                       "Scene or template JSON to draw, relative to the content root (instead of a level)");
    // The accepted names are the stage screens followed by the menus. Shoot tells them apart with
    // IsMenu, so a name new to either list is accepted here without further change.
    std::vector<std::string> screens = ScreenshotSubject::ScreenNames();
    screens.insert(screens.end(), MenuScreenshot::Screens().begin(), MenuScreenshot::Screens().end());
    command
        .add_option("--screen", o.screen,
                    "One of the game's screens to draw over a small stage; pause, settings and levels are "
                    "drawn over the game on the level (--level, or the saved one)")
        ->check(CLI::IsMember(screens));
    command.add_option("--effect", o.effect, "Effect id to play on a small stage (e.g. FireExplosion)");
    command.add_option("--field", o.field,
                       "Throw field template to throw the player's ball into, under the game screen");
    command
        .add_option("--volley", o.volley,
                    "The attack on the shipped outposts: 'aim' (the drag held, its arc showing), 'volley' or "
                    "'explosive' (released: the player's archers shoot)")
        ->check(CLI::IsMember(VolleyScreenshot::Modes()));
    command.add_option("--font-dir", o.fontDir, "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
    command
        .add_option("--phase", o.phase,
                    "Let the bot play the level (--level, zero-based, or the saved one) to this moment of "
                    "the first move and draw it (end: the battle's end)")
        ->check(CLI::IsMember({"launcher", "flight", "feed", "aim", "volley", "end"}));
    command.add_flag("--debug", o.debug, "With the game (or --phase): show the debug overlay");
}

int RunScreenshot(AppServices& services) {
    // Turns the failures thrown by Shoot and its helpers into a message and status 1. Filesystem
    // errors are caught separately because they are not platform errors, and are worded as a
    // failure to write the picture.
    try {
        return Shoot(services, Options());
    } catch (const platform::Error& e) {
        std::cerr << "siegeball screenshot: " << e.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "siegeball screenshot: cannot write " << Options().out << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
