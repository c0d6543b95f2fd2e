#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/ref.h"
#include "platform/math/random.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/object_template.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_system.h"
#include "platform/time/game_time.h"
#include "platform/time/sequence_runner.h"

namespace platform {

/// Everything the game runs in: the loaded scenes, their objects, the clocks, the timed
/// sequences and the systems (physics, input, rendering) that take part in each frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameTime& Time() { return time_; }
    const GameTime& Time() const { return time_; }
    /// The world's seeded random source; the whole game can be given one seed.
    platform::Random& Random() { return random_; }

    // Scenes.
    /// The persistent scene, loaded first and never unloaded.
    Scene& GameScene() { return *scenes_.front(); }
    /// Where `CreateObject` and `Instantiate` put objects that have no parent.
    Scene& ActiveScene() { return *activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    /// An empty additive scene, loaded after the ones already loaded.
    Scene& CreateScene(std::string name);
    /// Destroys the scene's objects (with `OnDestroy`) at the end of the frame, then the scene.
    void UnloadScene(Scene& scene);
    /// Loaded scenes in load order.
    std::vector<Scene*> Scenes() const;

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateObjectIn(Scene& scene, std::string name);
    /// Builds a copy of the tree. Without a parent the copy stands where the template places
    /// it; with one, the template's placement is taken as local to the parent. Hooks run only
    /// after every field of the copy is set; if building fails nothing is left behind.
    SceneObject& Instantiate(const ObjectTemplate& tree, SceneObject* parent = nullptr,
                             Scene* scene = nullptr);
    /// Destroys the object and its children at the end of the frame; twice is harmless.
    void Destroy(SceneObject& object);
    /// Destroys the object after `seconds` of game time.
    void Destroy(SceneObject& object, float seconds);
    /// As above, for an object that may already be gone (then nothing happens).
    void Destroy(const Ref<SceneObject>& object);
    void Destroy(const Ref<SceneObject>& object, float seconds);

    /// Active components of that class or interface in the loaded scenes, in load order, then
    /// creation order. Read from the world's list of that kind, not by walking every object.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        VisitObjectsOfType<T>([&found](T* t) {
            found.push_back(t);
            return true;
        });
        return found;
    }
    /// The first of `FindObjectsOfType<T>()`, or nullptr.
    template <typename T>
    T* FindObjectOfType() const {
        T* first = nullptr;
        VisitObjectsOfType<T>([&first](T* t) {
            first = t;
            return false;
        });
        return first;
    }

    // Systems and services.
    /// The world's service of that type, made on first use with `T(World&)`. A service that
    /// derives from `WorldSystem` also takes part in the frame.
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        ServicePtr made(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T& ref = *static_cast<T*>(made.get());
        services_.emplace_back(typeid(T), std::move(made));
        if constexpr (std::is_base_of_v<WorldSystem, T>) AddSystem(ref);
        return ref;
    }
    template <typename T>
    T* FindService() const {
        for (const auto& [type, service] : services_) {
            if (type == typeid(T)) return static_cast<T*>(service.get());
        }
        return nullptr;
    }
    /// Adds a system owned elsewhere; it must outlive the world or be removed first.
    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);

    // The frame.
    /// Runs one whole frame of `realDelta` real seconds (clamped to 0.1 s).
    void Frame(float realDelta);
    /// Held while the world is drawn: the systems' `BeforeDraw` on creation, `AfterDraw` on
    /// destruction, so that what is drawn may differ from what the game reads.
    class Drawing {
    public:
        explicit Drawing(World& world);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        World& world_;
    };
    /// Frames so far; also the frame now running.
    long FrameCount() const { return time_.frameCount; }
    /// True while `Frame` runs.
    bool InFrame() const { return inFrame_; }
    SequenceRunner& Sequences() { return sequences_; }

    /// Calls one hook; an exception that escapes is logged at error level with the object's
    /// name and the hook, or rethrown when `SetRethrowExceptions(true)`.
    template <typename F>
    void Invoke(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (...) {
            ReportHookError(component, hook, std::current_exception());
        }
    }
    void SetRethrowExceptions(bool rethrow) { rethrow_ = rethrow; }
    void ReportHookError(Component& component, const char* hook, std::exception_ptr error);
    /// An exception that escaped a system is logged at error level with the system's class
    /// and the frame goes on; with `SetRethrowExceptions(true)` it is rethrown after the frame.
    void ReportSystemError(WorldSystem& system, const char* phase, std::exception_ptr error);

private:
    friend class SceneObject;
    friend class Component;

    struct TimedDestroy {
        ObjectHandle handle;
        SceneObject* object;
        double time;
    };

    void RegisterComponent(Component& component);
    /// Hands the components `FindObjectsOfType<T>` finds to `visit`, in its order, until
    /// `visit` returns false.
    template <typename T, typename Visit>
    void VisitObjectsOfType(Visit&& visit) const {
        const std::size_t list = ListOfKind(ComponentRegistry::KindOf<T>(), &ComponentRegistry::CastTo<T>);
        for (const auto& scene : scenes_) {
            if (!scene->IsLoaded()) continue;
            for (const ComponentRegistry::Entry& entry : registry_.In(list, *scene)) {
                if (Findable(*entry.component) && !visit(static_cast<T*>(entry.typed))) return;
            }
        }
    }
    std::size_t ListOfKind(std::size_t kind, ComponentRegistry::Cast cast) const;
    /// Whether a search finds the component: on an active object that is built and not going.
    static bool Findable(const Component& component);
    static ComponentRegistry::Place PlaceOf(const Component& component);
    void Awaken(SceneObject& root);
    void ActivationChanged(SceneObject& object, bool wasActive);
    void EnableComponents(SceneObject& object);
    void DisableComponents(SceneObject& object);
    /// The components that may still need one per-frame hook, in registration order.
    struct HookList {
        void (Component::*hook)();
        const char* name;
        unsigned char idleBit;
        std::vector<Component*> components;
    };
    void RunUpdates(HookList& list);
    template <typename Predicate>
    void ForgetComponents(Predicate&& gone) {
        for (HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
            std::erase_if(list->components, gone);
    }
    void RunSystems(const char* phase, const std::function<void(WorldSystem&)>& call);
    void FlushDestroyed();
    void DestroyNow(SceneObject& root, bool callHooks);
    /// Runs the last hooks of one object of a dying tree and marks it dead.
    void EndObject(SceneObject& object, bool callHooks);
    void DeleteObjects();
    void DiscardInstance(const InstanceMap& map);
    SceneObject& Build(const ObjectTemplate& node, SceneObject* parent, Scene& scene, InstanceMap& map);

    GameTime time_;
    platform::Random random_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    int nextLoadOrder_ = 0;
    HookList fixedUpdates_{&Component::FixedUpdate, "FixedUpdate", Component::kIdleFixedUpdate, {}};
    HookList updates_{&Component::Update, "Update", Component::kIdleUpdate, {}};
    HookList lateUpdates_{&Component::LateUpdate, "LateUpdate", Component::kIdleLateUpdate, {}};
    std::vector<SceneObject*> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    bool hasDeadObjects_ = false;
    SequenceRunner sequences_;
    mutable ComponentRegistry registry_;
    std::vector<WorldSystem*> systems_;
    using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
    // Few services, in creation order, so that they are torn down in reverse.
    std::vector<std::pair<std::type_index, ServicePtr>> services_;
    unsigned long nextObjectSerial_ = 0;
    bool rethrow_ = false;
    std::exception_ptr systemError_;
    bool shuttingDown_ = false;
    bool inFrame_ = false;
};

}  // namespace platform
