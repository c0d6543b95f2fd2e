/*
 * Checks that a world builds a service on first request, returns the same instance afterwards,
 * steps it with the frame when it is a WorldSystem, and destroys it after the objects. The helper
 * types report their destruction through the shared teardown pointer, which must point at a live
 * list until the app's scope ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/headless_app.h"

namespace platform {
namespace {

std::vector<std::string>* teardown = nullptr;

// A plain service: no frame hooks.
class ScoreBoard {
public:
    explicit ScoreBoard(World& world) : world_(world) {}
    ~ScoreBoard() { teardown->push_back("ScoreBoard"); }
    World& world_;
    int points = 0;
};

class Ticker : public WorldSystem {
public:
    explicit Ticker(World&) {}
    ~Ticker() override { teardown->push_back("Ticker"); }
    void ProcessInput() override { ++ticks; }
    int ticks = 0;
};

class Watcher : public Component {
public:
    void OnDestroy() override {
        // FindService only looks, so a board that was already gone would show as plain "Watcher".
        teardown->push_back(GetWorld().FindService<ScoreBoard>() ? "Watcher+board" : "Watcher");
    }
};

TEST(WorldServices, MadeOnceOnFirstUseAndTornDownAfterTheObjects) {
    std::vector<std::string> order;
    teardown = &order;
    {
        HeadlessApp app;
        World& world = app.GetWorld();
        EXPECT_EQ(world.FindService<ScoreBoard>(), nullptr);
        ScoreBoard& board = world.Service<ScoreBoard>();
        board.points = 3;
        EXPECT_EQ(&world.Service<ScoreBoard>(), &board);
        EXPECT_EQ(&board.world_, &world);
        Ticker& ticker = world.Service<Ticker>();
        world.CreateObject("watcher").AddComponent<Watcher>();
        app.Step(3);
        EXPECT_EQ(ticker.ticks, 3) << "a service that is a system takes part in the frame";
        EXPECT_EQ(world.Service<ScoreBoard>().points, 3);
    }
    // Ticker was made after ScoreBoard and goes first: services end in reverse order of creation.
    EXPECT_EQ(order, (std::vector<std::string>{"Watcher+board", "Ticker", "ScoreBoard"}));
    teardown = nullptr;
}

}  // namespace
}  // namespace platform
