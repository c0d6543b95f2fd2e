#pragma once

namespace platform {

/// A service that takes part in the frame (physics, input, rendering). The world calls these
/// in the frame order, systems in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// One physics step of `dt` game seconds, after every `FixedUpdate`.
    virtual void FixedStep(float) {}
    /// Input events, before `Update`.
    virtual void ProcessInput() {}
    /// After `LateUpdate`: draw the frame.
    virtual void Render() {}
    /// Around each drawing of the world (`World::Drawing`): a system may stand objects where
    /// they should be seen, and must put them back afterwards.
    virtual void BeforeDraw() {}
    virtual void AfterDraw() {}
    /// After the end-of-frame waits and destruction.
    virtual void EndFrame() {}
};

}  // namespace platform
