#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;
class Scene;

/// The world's components by the class or interface they are asked for, scene by scene, so
/// that a search reads the components of its kind instead of walking every object. A kind's
/// lists are made on the first search for it and then kept as components are added, move to
/// another scene and are removed; each scene's list stays in creation order (object by
/// object, then the object's components in order), the order a walk of the scene would meet
/// them. Whether a component counts (its object active, built and not going) is for the
/// search to ask: that changes with every activation and costs nothing to read.
class ComponentRegistry {
public:
    /// A listed component and the address of the kind it was listed as.
    struct Entry {
        Component* component;
        void* typed;
        unsigned long serial;
        std::size_t index;
    };
    /// Casts a component to the kind of a list: its address as that kind, or nullptr.
    using Cast = void* (*)(Component&);
    /// Where a component sits: its scene, its object's creation serial and its index there.
    struct Place {
        const Scene* scene;
        unsigned long serial;
        std::size_t index;
    };
    /// Hands every live component of the world, with its place, to the function it is given.
    using Walk = std::function<void(const std::function<void(Component&, const Place&)>&)>;

    /// A number of each kind asked for, the same in every world.
    template <typename T>
    static std::size_t KindOf() {
        static const std::size_t kind = nextKind_++;
        return kind;
    }
    /// The `Cast` of a list of `T`.
    template <typename T>
    static void* CastTo(Component& component) {
        return dynamic_cast<T*>(&component);
    }

    /// The list of `kind`; made on first use from every live component `walk` hands over.
    std::size_t ListOf(std::size_t kind, Cast cast, const Walk& walk);
    /// The components of list `list` in `scene`, in creation order (none when it has none).
    const std::vector<Entry>& In(std::size_t list, const Scene& scene) const;

    /// A component was added to an object at `place`.
    void Added(Component& component, const Place& place);
    /// A component in `scene` is going (its object's last hooks ran, or its copy failed); it
    /// stays listed until `Purge`, which must come before it is deleted.
    void Removed(Component& component, const Scene& scene);
    /// Drops, from the lists that had a component removed, every component `gone` names.
    void Purge(const std::function<bool(const Component&)>& gone);
    /// The components of an object moved from the scene `from` to the scene `to`.
    void Moved(const std::vector<Component*>& components, const Scene& from, const Scene& to);
    /// Drops what was kept for a scene that is gone.
    void ForgetScene(const Scene& scene);

private:
    struct List {
        Cast cast;
        std::vector<std::pair<const Scene*, std::vector<Entry>>> scenes;
        /// Whether a component was removed since the last purge.
        bool stale = false;
        std::vector<Entry>& Of(const Scene& scene);
    };
    static void Insert(std::vector<Entry>& entries, const Entry& entry);

    inline static std::atomic<std::size_t> nextKind_{0};
    /// List index by kind; -1 where the kind was never asked for in this world.
    std::vector<int> listOfKind_;
    std::vector<List> lists_;
};

}  // namespace platform
