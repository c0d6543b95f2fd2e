#pragma once

namespace platform {

class World;

/// The scene `Renderer::WarmUp` draws: one of every kind of thing the renderer draws, in every
/// state it draws it in, all in view of one camera under a shadow-casting sun.
class RenderWarmUpScene {
public:
    static void Build(World& world);
};

}  // namespace platform
