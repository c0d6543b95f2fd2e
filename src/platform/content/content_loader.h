#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/content_library.h"
#include "platform/scene/world_system.h"

namespace platform {

class Scene;
class SceneObject;
class World;

enum class SceneLoadStatus { Loaded, Failed };

/// What a scene load reports when it completes.
struct SceneLoadResult {
    SceneLoadStatus status = SceneLoadStatus::Failed;
    /// The scene's content path, for logs.
    std::string debugName;
    /// The loaded scene; empty when the load failed.
    Ref<Scene> scene;
    /// Why the load failed ("file:pointer: message"); empty when it was loaded.
    std::string error;
};

using SceneLoadCallback = std::function<void(const SceneLoadResult&)>;

/// Where a completed scene load spent its time, in milliseconds.
struct SceneLoadTiming {
    std::string debugName;
    /// On a worker thread: reading and parsing the files, from the request on.
    double parseMs = 0;
    /// On the main thread: waiting for that worker, when it had not finished by the frame the
    /// load completes in.
    double waitMs = 0;
    /// On the main thread: building the scene's objects.
    double buildMs = 0;
    /// On the main thread: the completion callback (what the caller builds on the scene).
    double callbackMs = 0;
};

/// The world's content service: `world.Service<ContentLoader>()`. Give it a content root (or
/// a library shared with other worlds) once, then load templates and data assets (at once,
/// from the library's cache) and scenes (additively, completing in a later frame).
class ContentLoader : public WorldSystem {
public:
    explicit ContentLoader(World& world);
    ~ContentLoader() override;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    /// Uses a new library on `root` (ArgumentError when it is not a folder).
    void SetContentRoot(const std::filesystem::path& root);
    /// Uses a library that may be shared with other worlds, so that each file is parsed once.
    void SetLibrary(std::shared_ptr<ContentLibrary> library);
    /// The library in use; InvalidOperationError when no content root was given.
    ContentLibrary& Library() const;
    /// Whether a library on `root` (the same folder, however it is written) is in use.
    bool UsesRoot(const std::filesystem::path& root) const;

    /// A template, loaded (once) and ready to instantiate; ContentError when it is broken.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(const AssetRef& ref);
    /// Loads a template and builds a copy of it (see `World::Instantiate`).
    SceneObject& Instantiate(const AssetRef& ref, SceneObject* parent = nullptr);
    /// A data asset whose record type is `T`; ContentError when it is broken or of another type.
    template <typename T>
    std::shared_ptr<const T> LoadData(const AssetRef& ref) {
        return Library().LoadData<T>(ref);
    }

    /// Loads a scene additively. The file (and the templates it instances) is parsed on a
    /// worker thread; the scene's objects are built on the main thread at the start of the
    /// first frame after the one in which this was called, and `done` is called there, once.
    /// Loads due in the same frame complete by priority (highest first), then in call order.
    /// A failed load leaves no scene and no objects behind.
    void LoadSceneAsync(const AssetRef& ref, int priority, SceneLoadCallback done);
    /// Unloads a scene: its objects are destroyed (with OnDestroy) at the end of the frame.
    void UnloadScene(Scene& scene);
    /// Scene loads not completed yet.
    std::size_t PendingLoads() const { return pending_.size(); }
    /// Scene loads completed so far (loaded or failed).
    std::size_t CompletedLoads() const { return completed_; }
    /// Why the first scene load that failed failed ("file:pointer: message"); empty while
    /// none has.
    const std::string& FirstFailure() const { return firstFailure_; }
    /// Raised on the main thread after each scene load completed (loaded or failed), once its
    /// callback has returned.
    Event<const SceneLoadTiming&> LoadTimed;

    /// Completes the scene loads that are due.
    void ProcessInput() override;

private:
    struct PendingLoad {
        AssetRef ref;
        int priority = 0;
        long requestFrame = 0;
        std::size_t order = 0;
        SceneLoadCallback done;
        std::future<void> parsed;
        std::shared_ptr<double> parseMs;
    };

    SceneLoadResult Finish(PendingLoad& load, SceneLoadTiming& timing);

    World& world_;
    std::shared_ptr<ContentLibrary> library_;
    std::vector<PendingLoad> pending_;
    std::size_t nextOrder_ = 0;
    std::size_t completed_ = 0;
    std::string firstFailure_;
};

}  // namespace platform
