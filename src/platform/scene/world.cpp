/*
 * Creates scene objects, runs their component hooks, orders the phases of a frame and takes
 * objects apart again. Components are registered in three hook lists and in the registry behind
 * type searches, and `Frame` walks those lists between the phases of the systems. Destruction has
 * two stages: `Destroy` only queues, then the flush late in the frame runs the last hooks and
 * marks objects dead before `DeleteObjects` frees them. Raw pointers in lists, registry and queues
 * therefore stay usable while hooks run, provided they are dropped before the owning scene frees
 * the object.
 */
#include "platform/scene/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/log.h"

namespace platform {

World::World()
    : sequences_(
          [this](Component& owner, std::exception_ptr error) { ReportHookError(owner, "sequence", error); }) {
    // The first scene must exist before anything else is done with the world: `GameScene`, the
    // unload fallback and the clean-up all take `scenes_.front()` to be this one.
    scenes_.push_back(std::make_unique<Scene>(*this, "Game", nextLoadOrder_++));
    activeScene_ = scenes_.front().get();
}

World::~World() {
    shuttingDown_ = true;
    // Objects go first, with their hooks, while every service they may call still exists.
    // By index: a hook may still add a scene. Until none is left: a hook may create more.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            for (SceneObject* root : scenes_[i]->RootObjects()) {
                if (root->dead_) continue;
                DestroyNow(*root, true);
                more = true;
            }
        }
    }
    // Hooks may have queued objects that the loop above has since ended. The queue holds raw
    // pointers, so it is emptied before those objects are freed.
    destroyQueue_.clear();
    DeleteObjects();
    sequences_.Clear();
    scenes_.clear();
    // `systems_` may point into `services_`, since a service can also be a system; the pointers go
    // before the services they refer to.
    systems_.clear();
    while (!services_.empty()) services_.pop_back();
}

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextLoadOrder_++));
    return *scenes_.back();
}

// The first scene is refused, and so is a scene already unloading. Clearing `loaded_` hides the
// scene from `Scenes` and from type searches at once, while its objects live on until the flush.
void World::UnloadScene(Scene& scene) {
    if (&scene == scenes_.front().get() || !scene.loaded_) return;
    scene.loaded_ = false;
    if (activeScene_ == &scene) activeScene_ = scenes_.front().get();
    for (SceneObject* root : scene.RootObjects()) Destroy(*root);
    // A scene without objects queues nothing that would set this flag, and `DeleteObjects` would
    // return early and keep the empty scene.
    hasDeadObjects_ = true;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene->loaded_) loaded.push_back(scene.get());
    }
    return loaded;
}

// With a parent, the object is made in the parent's scene and attached with `keepWorld` false, so
// its local transform is read relative to the parent instead of being converted.
SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    Scene& scene = parent != nullptr ? parent->GetScene() : ActiveScene();
    SceneObject& object = CreateObjectIn(scene, std::move(name));
    if (parent != nullptr) object.SetParent(parent, false);
    return object;
}

SceneObject& World::CreateObjectIn(Scene& scene, std::string name) {
    scene.objects_.push_back(std::make_unique<SceneObject>(*this, scene, std::move(name)));
    // Serials start at 1 and grow across all scenes. The scene owns objects through `unique_ptr`,
    // so the returned reference survives growth of the vector.
    scene.objects_.back()->serial_ = ++nextObjectSerial_;
    return *scene.objects_.back();
}

// Makes the node, then its children, depth first. Fields are written directly, and `constructing_`
// is set before any component is attached, so that activation changes run no hooks and searches
// skip the unfinished object.
SceneObject& World::Build(const ObjectTemplate& node, SceneObject* parent, Scene& scene, InstanceMap& map) {
    SceneObject& object = CreateObjectIn(scene, node.name);
    object.constructing_ = true;
    // Recorded before any later step can throw, so that `DiscardInstance` finds every object made
    // so far. A node comes before its children, which the second pass of `Instantiate` relies on.
    map.objects_.push_back(&object);
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    }
    object.localPosition_ = node.position;
    object.localRotation_ = node.rotation.Normalized();
    object.localScale_ = node.scale;
    object.activeSelf_ = node.active;
    // An active node under an inactive parent gets `activeSelf_` true but `activeInHierarchy_`
    // false, and `Awaken` then skips it until the parent is activated.
    object.activeInHierarchy_ = node.active && (parent == nullptr || parent->activeInHierarchy_);
    for (const ComponentTemplate& c : node.components) object.Attach(c.create());
    for (const ObjectTemplate& child : node.children) Build(child, &object, scene, map);
    return object;
}

SceneObject& World::Instantiate(const ObjectTemplate& tree, SceneObject* parent, Scene* scene) {
    Scene& target = parent != nullptr ? parent->GetScene() : (scene != nullptr ? *scene : ActiveScene());
    // Nothing can hang from an object that is gone: the copy is made on its own and goes too.
    const bool parentGone = parent != nullptr && parent->dead_;
    if (parentGone) parent = nullptr;
    InstanceMap map;
    SceneObject* root = nullptr;
    try {
        root = &Build(tree, parent, target, map);
        // Fields are set in a second pass so that references may point anywhere in the copy.
        std::size_t node = 0;
        // Walks the template in the same order as `Build`, so a running counter pairs nodes with
        // copies: for a root with children A and B, where A has a child A1, the indices are root
        // 0, A 1, A1 2, B 3. Component `i` of a node must likewise sit at index `i` of its copy.
        std::function<void(const ObjectTemplate&)> configure = [&](const ObjectTemplate& t) {
            SceneObject& object = *map.ObjectAt(node++);
            for (std::size_t i = 0; i < t.components.size(); ++i) {
                if (t.components[i].configure) t.components[i].configure(*object.Components()[i], map);
            }
            for (const ObjectTemplate& child : t.children) configure(child);
        };
        configure(tree);
    } catch (...) {
        DiscardInstance(map);
        throw;
    }
    // Cleared on the whole copy before the first hook, so that an `Awake` can already find and use
    // any other part of it.
    for (SceneObject* object : map.objects_) object->constructing_ = false;
    // Queued before `Awaken`: active components still get `Awake`, but the pending state keeps
    // them from getting `OnEnable`.
    if (parentGone) Destroy(*root);
    Awaken(*root);
    return *root;
}

// Runs in two passes over the tree, parents before children: `Awake` on all active objects, then
// `OnEnable`. An `OnEnable` can thus count on the `Awake` of the other active components collected
// here.
void World::Awaken(SceneObject& root) {
    std::vector<SceneObject*> objects{&root};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (SceneObject* child : objects[i]->children_) objects.push_back(child);
    }
    for (SceneObject* object : objects) {
        if (!object->activeInHierarchy_) continue;
        // By index, because an `Awake` may add components and move the vector's storage. `awake_`
        // is set before the call, so a nested `Awaken` does not run the hook twice.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (c.awake_ || c.destroyed_) continue;
            c.awake_ = true;
            Invoke(c, "Awake", [&] { c.Awake(); });
        }
    }
    for (SceneObject* object : objects) {
        if (object->activeInHierarchy_ && !object->IsDestroyPending()) EnableComponents(*object);
    }
}

// Which hooks a class overrides is not known here, so the component enters all three lists;
// `RunUpdates` drops it from a list once the base hook has run.
void World::RegisterComponent(Component& component) {
    for (HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) list->components.push_back(&component);
    registry_.Added(component, PlaceOf(component));
}

// Gives the component's position as scene, object serial and index on the object. The index is
// found by a linear search and equals the component count if the component is not in the list.
ComponentRegistry::Place World::PlaceOf(const Component& component) {
    const SceneObject& object = *component.object_;
    std::size_t index = 0;
    while (index < object.components_.size() && object.components_[index].get() != &component) ++index;
    return {object.scene_, object.serial_, index};
}

// Tests neither `awake_` nor `enabled_`: during the first pass of `Awaken`, a search can return a
// component whose own `Awake` is still to come.
bool World::Findable(const Component& component) {
    const SceneObject& object = *component.object_;
    return !component.destroyed_ && object.activeInHierarchy_ && !object.constructing_ &&
           !object.IsDestroyPending();
}

// The callback offers components of inactive objects and unloaded scenes too. Those states are
// tested at search time by `VisitObjectsOfType` and `Findable`, so a change of activity needs no
// rebuilt list.
std::size_t World::ListOfKind(std::size_t kind, ComponentRegistry::Cast cast) const {
    return registry_.ListOf(
        kind, cast, [this](const std::function<void(Component&, const ComponentRegistry::Place&)>& add) {
            for (const auto& scene : scenes_) {
                for (const auto& object : scene->objects_) {
                    for (std::size_t i = 0; i < object->components_.size(); ++i) {
                        Component& c = *object->components_[i];
                        if (!c.destroyed_) add(c, {scene.get(), object->serial_, i});
                    }
                }
            }
        });
}

// Expects `activeInHierarchy_` to hold the new value already, with the old one in `wasActive`.
// Objects under construction are left out because `Instantiate` awakens them itself.
void World::ActivationChanged(SceneObject& object, bool wasActive) {
    if (object.constructing_) return;
    if (wasActive == object.activeInHierarchy_) return;
    if (object.activeInHierarchy_) {
        Awaken(object);
        return;
    }
    DisableComponents(object);
}

void World::EnableComponents(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Activity is tested again for each component, since an earlier `OnEnable` on the same
        // object may have switched it off.
        if (c.enabled_ || c.destroyed_ || !c.awake_ || !object.activeInHierarchy_) continue;
        c.enabled_ = true;
        Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void World::DisableComponents(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Comes before the `enabled_` test, so sequences of a component that was never enabled
        // stop as well.
        sequences_.StopOwnedBy(c);
        if (!c.enabled_) continue;
        c.enabled_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Iterates over a copy, as an `OnDisable` may re-parent children. A child with `activeSelf_`
    // false was already inactive, so its branch has nothing to disable.
    for (SceneObject* child : std::vector<SceneObject*>(object.children_)) {
        if (!child->activeSelf_) continue;
        DisableComponents(*child);
    }
}

// Only the object's own flags are tested, so a child can be queued besides its parent;
// `DestroyNow` returns early for whichever is already dead.
void World::Destroy(SceneObject& object) {
    if (object.destroyPending_ || object.dying_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(SceneObject& object, float seconds) {
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The handle is kept beside the pointer because the object may be gone by then. Due time is
    // game time: 1.5 seconds asked for at 10.0 is due at 11.5, and a pause delays it.
    timedDestroys_.push_back({object.Handle(), &object, time_.time + seconds});
}

void World::Destroy(const Ref<SceneObject>& object) {
    if (SceneObject* target = object.Get()) Destroy(*target);
}

void World::Destroy(const Ref<SceneObject>& object, float seconds) {
    if (SceneObject* target = object.Get()) Destroy(*target, seconds);
}

void World::AddSystem(WorldSystem& system) {
    systems_.push_back(&system);
}

void World::RemoveSystem(WorldSystem& system) {
    std::erase(systems_, &system);
}

// Rethrowing inside the `try` is the way to read the message from an `exception_ptr`; something
// not derived from `std::exception` keeps the default text.
void World::ReportHookError(Component& component, const char* hook, std::exception_ptr error) {
    // Nothing may leave the world's destructor; the error is logged instead.
    if (rethrow_ && !shuttingDown_) std::rethrow_exception(error);
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = component.object_ != nullptr ? component.object_->Name() : std::string("?");
    Log::Error("Exception in " + std::string(hook) + " of '" + name + "' (" + component.TypeName() +
               "): " + what);
}

void World::RunUpdates(HookList& list) {
    // Components added during the pass start with the next one.
    const std::size_t count = list.components.size();
    bool anyIdle = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.components[i];
        if (!c->enabled_ || c->destroyed_) continue;
        Invoke(*c, list.name, [&] { (c->*list.hook)(); });
        anyIdle = anyIdle || (c->idleHooks_ & list.idleBit) != 0;
    }
    // The base hook ran: that class does not override it, so it is never called again.
    if (anyIdle) {
        const unsigned char idle = list.idleBit;
        // Erased after the pass, because removing entries inside the loop would shift the indices
        // and skip components.
        std::erase_if(list.components, [idle](const Component* c) { return (c->idleHooks_ & idle) != 0; });
    }
}

void World::Frame(float realDelta) {
    // Resets the flag on every way out, including a hook's exception that is rethrown through
    // `Frame`.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame{inFrame_};
    // A bad measurement (negative, NaN) counts as no time at all.
    const float unscaled = realDelta > 0.0f ? std::min(realDelta, 0.1f) : 0.0f;
    time_.unscaledDeltaTime = unscaled;
    time_.realtimeSinceStartup += unscaled;
    time_.deltaTime = time_.paused ? 0.0f : unscaled * time_.timeScale;
    time_.time += time_.deltaTime;

    // Physics catches up with game time in whole steps; a frame may not run more than the cap.
    // Inside a step, deltaTime is the step's length, so FixedUpdate code can use it as-is.
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // With steps of 0.02, `fixedTime` 1.00 and `time` 1.05, two steps run, up to 1.04, and the
    // remaining 0.01 waits for a later frame. The small tolerance keeps rounding from delaying a
    // step that is just due.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        if (steps == time_.maxFixedStepsPerFrame) {
            // Drops the backlog instead of carrying it over. With steps of 0.02, a cap of 5,
            // `fixedTime` 2.0 and `time` 2.2, steps run up to 2.1 and the last 0.1 is never
            // simulated.
            time_.fixedTime = time_.time;
            break;
        }
        time_.deltaTime = time_.fixedDeltaTime;
        RunUpdates(fixedUpdates_);
        RunSystems("FixedStep", [this](WorldSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
    }
    time_.deltaTime = frameDelta;
    RunSystems("ProcessInput", [](WorldSystem& s) { s.ProcessInput(); });
    RunUpdates(updates_);
    // The game's pause holds every timed sequence where it is, also those that wait for a frame.
    if (!time_.paused) sequences_.RunDue(time_.time, time_.frameCount);
    RunUpdates(lateUpdates_);
    RunSystems("Render", [](WorldSystem& s) { s.Render(); });
    if (!time_.paused) sequences_.RunEndOfFrame(time_.time, time_.frameCount);
    // Comes after drawing and the end-of-frame sequences, so an object destroyed during the frame
    // is still valid for them.
    FlushDestroyed();
    RunSystems("EndFrame", [](WorldSystem& s) { s.EndFrame(); });
    ++time_.frameCount;
    // `std::exchange` empties the slot before throwing, so the next frame does not report the same
    // error again.
    if (systemError_) std::rethrow_exception(std::exchange(systemError_, nullptr));
}

World::Drawing::Drawing(World& world) : world_(world) {
    world_.RunSystems("BeforeDraw", [](WorldSystem& s) { s.BeforeDraw(); });
}

World::Drawing::~Drawing() {
    // `RunSystems` catches what a system throws, so an `AfterDraw` error does not leave this
    // destructor; when rethrowing is on, it waits in `systemError_` for the end of a frame.
    world_.RunSystems("AfterDraw", [](WorldSystem& s) { s.AfterDraw(); });
}

void World::RunSystems(const char* phase, const std::function<void(WorldSystem&)>& call) {
    // One failing system does not keep the later ones from their turn. The index loop also allows
    // a system to add another, which then joins the current phase.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        WorldSystem& system = *systems_[i];
        try {
            call(system);
        } catch (...) {
            ReportSystemError(system, phase, std::current_exception());
        }
    }
}

void World::ReportSystemError(WorldSystem& system, const char* phase, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The class name, readable: "platform::PhysicsWorld".
    const char* mangled = typeid(system).name();
    int status = 0;
    // The demangled text is allocated with `malloc`, hence `std::free` after it is copied into
    // `name`. If demangling fails, the raw type name is logged.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    Log::Error("Exception in " + std::string(phase) + " of the system " + name + ": " + what);
    // Rethrown once the frame is complete, so that tests see it and the world stays whole.
    if (rethrow_ && !systemError_) systemError_ = error;
}

void World::FlushDestroyed() {
    for (auto& timed : timedDestroys_) {
        if (timed.time > time_.time + 1e-9) continue;
        // The handle is checked before the pointer is followed. `Destroy` only appends to
        // `destroyQueue_`, so the list being walked here does not change.
        if (Object::IsAlive(timed.handle)) Destroy(*timed.object);
        timed.object = nullptr;
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return t.object == nullptr; });
    // OnDestroy may destroy more objects; they go in this same flush.
    while (!destroyQueue_.empty()) {
        // Taken out before the walk, since hooks append to `destroyQueue_` and could move its
        // storage; the outer loop picks up what they add.
        std::vector<SceneObject*> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* object : queue) DestroyNow(*object, true);
    }
    DeleteObjects();
}

void World::DestroyNow(SceneObject& root, bool callHooks) {
    if (root.dead_) return;
    root.destroyPending_ = true;
    std::vector<SceneObject*> objects;
    auto collect = [&objects, &root] {
        objects.assign(1, &root);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            for (SceneObject* child : objects[i]->children_) objects.push_back(child);
        }
    };
    collect();
    for (SceneObject* object : objects) {
        // One unfinished object turns off the hooks for the whole tree, because its fields may not
        // be set yet.
        if (object->constructing_) callHooks = false;
    }
    // Hooks may change the tree: an object added under it (created or moved in) goes with it,
    // so the tree is walked again until all of it is dead; a child moved out of it before its
    // own hooks ran stays alive with its new parent.
    for (bool more = true; more;) {
        more = false;
        for (SceneObject* object : objects) {
            if (object->dead_) continue;
            if (object != &root && !object->IsDescendantOf(root)) continue;
            EndObject(*object, callHooks);
            more = true;
        }
        collect();
    }
    // Unlinked only after the hooks, which can therefore still reach the parent. Links inside the
    // dead tree are left as they are.
    if (root.parent_ != nullptr) {
        std::erase(root.parent_->children_, &root);
        root.parent_ = nullptr;
    }
    hasDeadObjects_ = true;
}

// `OnDisable` goes only to enabled components, and `OnDestroy` only to those that had `Awake`.
// `destroyed_` is set after both, so `GetComponent` still finds the component from within its own
// last hooks.
void World::EndObject(SceneObject& object, bool callHooks) {
    object.destroyPending_ = true;
    object.dying_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        sequences_.StopOwnedBy(c);
        if (callHooks && c.enabled_) Invoke(c, "OnDisable", [&] { c.OnDisable(); });
        c.enabled_ = false;
        if (callHooks && c.awake_) Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
        c.destroyed_ = true;
        registry_.Removed(c, *object.scene_);
        // A sequence started from OnDisable or OnDestroy must not outlive the component.
        sequences_.StopOwnedBy(c);
    }
    object.dead_ = true;
}

void World::DiscardInstance(const InstanceMap& map) {
    // Nothing of a failed copy ran a hook, so it goes at once, before anyone can see it; only
    // its own objects are touched.
    if (map.objects_.empty()) return;
    // `Build` records the root first, and it is the only object of the copy linked to a parent
    // outside it.
    SceneObject& root = *map.objects_.front();
    if (root.parent_ != nullptr) std::erase(root.parent_->children_, &root);
    auto isPart = [&map](const SceneObject* o) {
        return std::find(map.objects_.begin(), map.objects_.end(), o) != map.objects_.end();
    };
    for (SceneObject* object : map.objects_) {
        for (const auto& c : object->components_) {
            sequences_.StopOwnedBy(*c);
            registry_.Removed(*c, *object->scene_);
        }
    }
    // Registry, hook lists and queue must let go before the scenes erase the objects: the tests
    // read `object_` from components that have to be alive still.
    registry_.Purge([&](const Component& c) { return c.destroyed_ || isPart(c.object_); });
    ForgetComponents([&](const Component* c) { return isPart(c->object_); });
    std::erase_if(destroyQueue_, isPart);
    for (auto& scene : scenes_) {
        std::erase_if(scene->objects_, [&](const auto& o) { return isPart(o.get()); });
    }
}

void World::DeleteObjects() {
    if (!hasDeadObjects_) return;
    hasDeadObjects_ = false;
    // Hook lists and registry hold raw pointers, and the test reads `destroyed_` from the
    // component itself, so both are cleared before the objects are freed.
    ForgetComponents([](const Component* c) { return c->destroyed_; });
    registry_.Purge([](const Component& c) { return c.destroyed_; });
    for (auto& scene : scenes_) {
        // Children hold raw pointers to each other only inside a dying subtree, all deleted here.
        std::erase_if(scene->objects_, [](const auto& o) { return o->dead_; });
    }
    const Scene* game = scenes_.front().get();
    // An unloaded scene stays until its last object is gone, which may take more than one
    // clean-up. The registry forgets it while the reference is still valid.
    std::erase_if(scenes_, [this, game](const auto& scene) {
        const bool gone = !scene->loaded_ && scene->objects_.empty() && scene.get() != game;
        if (gone) registry_.ForgetScene(*scene);
        return gone;
    });
}

}  // namespace platform
