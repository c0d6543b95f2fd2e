/*
 * Keeps one list per kind of component that was searched for, split by scene and sorted by object
 * serial, then component index. `ListOf` fills a list from a walk on the first request and hands
 * out its index, which `In` reads by; `Added` and `Moved` then keep existing lists current.
 * Removal takes two steps: `Removed` flags the lists concerned and `Purge` erases from them.
 * Entries are bare pointers and own nothing.
 */
#include "platform/scene/component_registry.h"

#include <algorithm>

namespace platform {

namespace {

// `In` returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<ComponentRegistry::Entry> kNone;

bool Before(const ComponentRegistry::Entry& a, const ComponentRegistry::Entry& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.index < b.index;
}

}  // namespace

std::vector<ComponentRegistry::Entry>& ComponentRegistry::List::Of(const Scene& scene) {
    for (auto& [owner, entries] : scenes) {
        if (owner == &scene) return entries;
    }
    return scenes.emplace_back(&scene, std::vector<Entry>{}).second;
}

void ComponentRegistry::Insert(std::vector<Entry>& entries, const Entry& entry) {
    // New components are mostly on the newest object: at the end.
    if (entries.empty() || Before(entries.back(), entry)) {
        entries.push_back(entry);
        return;
    }
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, Before), entry);
}

// Kind numbers are shared by all worlds, so gaps are normal: asking for kind 5 first grows the
// table to six slots, with -1 in the other five. `list` is held by reference during the walk, so
// the walk must not ask for another kind, which could move `lists_`.
std::size_t ComponentRegistry::ListOf(std::size_t kind, Cast cast, const Walk& walk) {
    if (kind < listOfKind_.size() && listOfKind_[kind] >= 0)
        return static_cast<std::size_t>(listOfKind_[kind]);
    if (kind >= listOfKind_.size()) listOfKind_.resize(kind + 1, -1);
    listOfKind_[kind] = static_cast<int>(lists_.size());
    List& list = lists_.emplace_back();
    list.cast = cast;
    walk([&list](Component& component, const Place& place) {
        if (void* typed = list.cast(component))
            Insert(list.Of(*place.scene), {&component, typed, place.serial, place.index});
    });
    return lists_.size() - 1;
}

const std::vector<ComponentRegistry::Entry>& ComponentRegistry::In(std::size_t list,
                                                                   const Scene& scene) const {
    for (const auto& [owner, entries] : lists_[list].scenes) {
        if (owner == &scene) return entries;
    }
    return kNone;
}

void ComponentRegistry::Added(Component& component, const Place& place) {
    for (List& list : lists_) {
        if (void* typed = list.cast(component))
            Insert(list.Of(*place.scene), {&component, typed, place.serial, place.index});
    }
}

void ComponentRegistry::Removed(Component& component, const Scene&) {
    // Swept in one pass later: a scene unloaded at once would otherwise erase one by one.
    for (List& list : lists_) list.stale = list.stale || list.cast(component) != nullptr;
}

void ComponentRegistry::Purge(const std::function<bool(const Component&)>& gone) {
    for (List& list : lists_) {
        if (!list.stale) continue;
        // Cleared whatever `gone` answers: a component it does not name yet stays listed until
        // another removal flags this list.
        list.stale = false;
        for (auto& [scene, entries] : list.scenes)
            std::erase_if(entries, [&gone](const Entry& e) { return gone(*e.component); });
    }
}

void ComponentRegistry::Moved(const std::vector<Component*>& components, const Scene& from, const Scene& to) {
    for (List& list : lists_) {
        std::vector<Entry>& old = list.Of(from);
        for (Component* component : components) {
            const auto at = std::find_if(old.begin(), old.end(),
                                         [component](const Entry& e) { return e.component == component; });
            // Lists of other kinds do not hold this component.
            if (at == old.end()) continue;
            const Entry entry = *at;
            old.erase(at);
            Insert(list.Of(to), entry);
        }
    }
}

// Scenes are matched by address alone, so entries left behind could pass to a later scene
// allocated at the same place.
void ComponentRegistry::ForgetScene(const Scene& scene) {
    for (List& list : lists_)
        std::erase_if(list.scenes, [&scene](const auto& kept) { return kept.first == &scene; });
}

}  // namespace platform
