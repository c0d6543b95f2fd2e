#pragma once

#include <cstdint>
#include <string>

#include "platform/base/ref.h"
#include "platform/scene/scene.h"

namespace Core::LevelSwitch {

/// A level scene the loader has loaded: the scene and the id of the load that made it.
struct LevelSceneInstance {
    platform::Ref<platform::Scene> scene;
    std::uint64_t loadId = 0;

    bool Empty() const { return loadId == 0; }
    bool operator==(const LevelSceneInstance& other) const { return loadId == other.loadId; }
};

/// What a finished level scene load reports.
struct LevelSceneLoad {
    bool failed = false;
    /// Names the load in messages (the scene's path).
    std::string debugName;
    /// The loaded scene; empty when the load failed.
    LevelSceneInstance instance;
};

}  // namespace Core::LevelSwitch
