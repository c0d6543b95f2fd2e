#pragma once

#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace app::sim {

/// The first active component of a kind in the loaded scenes, as `World::FindObjectOfType`
/// finds it, searched again only once the one found last stops counting (gone, inactive,
/// going, or its scene unloaded). Meant for the few objects a headless run asks for every
/// frame that live for the whole game (the game's composition root, the camera animator):
/// the search walks every object of every scene.
template <typename T>
class CachedFind {
public:
    T* Get(const platform::World& world) const {
        T* found = _found.Get();
        if (found != nullptr && StillFindable(*found)) return found;
        found = world.FindObjectOfType<T>();
        _found.Reset(found);
        return found;
    }

private:
    static bool StillFindable(const T& component) {
        const platform::SceneObject& object = component.GetObject();
        return object.GetScene().IsLoaded() && object.IsActiveInHierarchy() && !object.IsDestroyPending();
    }

    mutable platform::Ref<T> _found;
};

}  // namespace app::sim
