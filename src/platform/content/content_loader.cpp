/*
 * Loads scenes in two halves: `LoadSceneAsync` starts a worker that fills the library's parse
 * cache and queues the load, and `ProcessInput` later finishes the due loads in the world and runs
 * their callbacks. The queue is touched only by the calling side; a worker shares just the library
 * and a timing value. Templates and instances go straight to the library.
 */
#include "platform/content/content_loader.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

ContentLoader::ContentLoader(World& world) : world_(world) {}

// Pending parses finish (their futures wait) before the library they use may go.
ContentLoader::~ContentLoader() = default;

void ContentLoader::SetContentRoot(const std::filesystem::path& root) {
    library_ = std::make_shared<ContentLibrary>(root);
}

void ContentLoader::SetLibrary(std::shared_ptr<ContentLibrary> library) {
    library_ = std::move(library);
}

ContentLibrary& ContentLoader::Library() const {
    if (!library_)
        throw InvalidOperationError("The content loader has no content root; call SetContentRoot first");
    return *library_;
}

// Both sides are canonical, so different spellings of one folder compare equal. A root that cannot
// be resolved counts as not in use.
bool ContentLoader::UsesRoot(const std::filesystem::path& root) const {
    if (!library_) return false;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(root, error);
    return !error && canonical == library_->Root();
}

std::shared_ptr<const ObjectTemplate> ContentLoader::LoadTemplate(const AssetRef& ref) {
    return Library().LoadTemplate(ref);
}

SceneObject& ContentLoader::Instantiate(const AssetRef& ref, SceneObject* parent) {
    std::shared_ptr<const ObjectTemplate> tree = LoadTemplate(ref);
    return world_.Instantiate(*tree, parent);
}

void ContentLoader::LoadSceneAsync(const AssetRef& ref, int priority, SceneLoadCallback done) {
    // The worker captures this copy, which keeps the library alive even if the loader is given
    // another one meanwhile.
    std::shared_ptr<ContentLibrary> library = library_;
    if (!library)
        throw InvalidOperationError("The content loader has no content root; call SetContentRoot first");
    PendingLoad load;
    load.ref = ref;
    load.priority = priority;
    load.requestFrame = world_.FrameCount();
    load.order = nextOrder_++;
    load.done = std::move(done);
    // On the heap because the `PendingLoad` is moved between vectors while the worker may still
    // write the time.
    load.parseMs = std::make_shared<double>(0.0);
    // The async policy forces a thread; a deferred task would not parse until `Finish` waits for
    // it, on the main thread.
    load.parsed = std::async(std::launch::async, [library, path = ref.path, parseMs = load.parseMs] {
        const auto start = std::chrono::steady_clock::now();
        library->Prefetch(path);
        *parseMs = MsSince(start);
    });
    pending_.push_back(std::move(load));
}

void ContentLoader::UnloadScene(Scene& scene) {
    world_.UnloadScene(scene);
}

void ContentLoader::ProcessInput() {
    if (pending_.empty()) return;
    // Only loads asked for before this frame; the ones asked for from a callback wait.
    const long frame = world_.FrameCount();
    // Due loads leave `pending_` before callbacks run, since a callback may call `LoadSceneAsync`
    // and grow that vector.
    std::vector<PendingLoad> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->requestFrame < frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Loads with (priority, order) of (1, 0), (5, 1) and (5, 3) complete as (5, 1), (5, 3), (1,
    // 0).
    std::stable_sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
    for (PendingLoad& load : due) {
        SceneLoadTiming timing;
        SceneLoadResult result = Finish(load, timing);
        ++completed_;
        SceneLoadCallback done = std::move(load.done);
        if (done) {
            const auto start = std::chrono::steady_clock::now();
            // A callback's exception is logged here so that the remaining due loads still complete
            // and this one's timing is still raised.
            try {
                done(result);
            } catch (const std::exception& e) {
                Log::Error("Exception in the completion of scene load '" + result.debugName +
                           "': " + e.what());
            }
            timing.callbackMs = MsSince(start);
        }
        LoadTimed.Raise(timing);
    }
}

// Turns exceptions from the worker, the library or the building into a Failed result, so one
// broken scene does not stop the others.
SceneLoadResult ContentLoader::Finish(PendingLoad& load, SceneLoadTiming& timing) {
    SceneLoadResult result;
    result.debugName = load.ref.path;
    timing.debugName = load.ref.path;
    Scene* scene = nullptr;
    const auto waitStart = std::chrono::steady_clock::now();
    try {
        // Waiting apart from `get` records the wait and parse times even when `get` then rethrows.
        // It also makes reading `parseMs` safe, as the worker has finished writing.
        load.parsed.wait();
        timing.waitMs = MsSince(waitStart);
        timing.parseMs = *load.parseMs;
        const auto buildStart = std::chrono::steady_clock::now();
        // Reports a fault the worker ran into.
        load.parsed.get();
        std::shared_ptr<const ObjectTemplate> tree = Library().LoadScene(load.ref);
        scene = &world_.CreateScene(tree->name.empty() ? load.ref.path : tree->name);
        // One copy of the whole scene, so that references between root objects are bound and
        // every Awake sees every field set; the holder then lets go of the roots.
        SceneObject& holder = world_.Instantiate(*tree, nullptr, scene);
        // Iterates over a copy of the child list, because reparenting a root changes the holder's
        // own list.
        for (SceneObject* root : std::vector<SceneObject*>(holder.Children())) root->SetParent(nullptr, true);
        world_.Destroy(holder);
        timing.buildMs = MsSince(buildStart);
        result.status = SceneLoadStatus::Loaded;
        result.scene = Ref<Scene>(scene);
    } catch (const std::exception& e) {
        // `scene` is still null if the failure came before `CreateScene`; otherwise the partly
        // built scene is unloaded.
        if (scene != nullptr) world_.UnloadScene(*scene);
        result.status = SceneLoadStatus::Failed;
        result.error = e.what();
        if (firstFailure_.empty()) firstFailure_ = result.error;
        Log::Warning("Scene '" + load.ref.path + "' failed to load: " + result.error);
    }
    return result;
}

}  // namespace platform
