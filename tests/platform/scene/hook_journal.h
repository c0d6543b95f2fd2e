#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {

/// What the engine called, in order: entries like "Tower.Awake" (object name, hook). Declare
/// it before the world: tearing the world down still calls hooks that write here.
class HookJournal {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    /// The entries so far, which are then forgotten.
    std::vector<std::string> Take() { return std::exchange(entries_, {}); }
    const std::vector<std::string>& Entries() const { return entries_; }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
    }

private:
    std::vector<std::string> entries_;
};

/// A component that writes each hook it gets into a journal and can run an action in it.
/// Per-frame hooks are recorded only when `recordFrameHooks` is set.
class HookRecorder : public Component {
public:
    explicit HookRecorder(HookJournal& journal, bool recordFrameHooks = false)
        : journal_(journal), recordFrameHooks_(recordFrameHooks) {}

    std::string TypeName() const override { return "HookRecorder"; }

    std::function<void()> onAwake, onEnable, onDisable, onUpdate, onFixedUpdate, onLateUpdate, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void Update() override { FrameHook("Update", onUpdate); }
    void FixedUpdate() override { FrameHook("FixedUpdate", onFixedUpdate); }
    void LateUpdate() override { FrameHook("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

private:
    void Hook(const char* name, const std::function<void()>& action) {
        journal_.Add(GetObject().Name() + "." + name);
        if (action) action();
    }
    void FrameHook(const char* name, const std::function<void()>& action) {
        if (recordFrameHooks_) journal_.Add(GetObject().Name() + "." + name);
        if (action) action();
    }

    HookJournal& journal_;
    bool recordFrameHooks_;
};

}  // namespace platform
