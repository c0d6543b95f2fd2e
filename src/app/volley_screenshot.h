#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace app {

/// A picture of the attack phase on the shipped outposts, both garrisoned with the teams'
/// warriors: the player drags on the game screen's aiming surface (through the event system,
/// as a finger would) and either keeps holding, so the preview arc shows ("aim"), or lets go and
/// the player's bastion attacks with the aimed shot ("volley", "explosive").
class VolleyScreenshot {
public:
    /// "aim", "volley", "explosive".
    static const std::vector<std::string>& Modes();

    explicit VolleyScreenshot(std::string mode) : mode_(std::move(mode)) {}
    /// Builds the stage; the drag is made in the first frames.
    void Build(platform::World& world);

private:
    struct Stage;
    std::string mode_;
    std::shared_ptr<Stage> stage_;
};

}  // namespace app
