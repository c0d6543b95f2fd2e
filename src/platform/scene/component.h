#pragma once

#include <string>

#include "platform/base/error.h"
#include "platform/base/object.h"
#include "platform/time/sequence.h"
#include "platform/time/sequence_runner.h"

namespace platform {

class SceneObject;
class World;
class Collider;
struct Contact;
struct GameTime;

/// Base of every component. The world calls the hooks; a component never outlives its object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The object this component is on; throws `NullReferenceError` before it is added to one.
    SceneObject& GetObject() const {
        if (object_ == nullptr) throw NullReferenceError();
        return *object_;
    }
    World& GetWorld() const;
    const GameTime& Time() const;
    /// Registered type name (from the content reflection) or "Component".
    virtual std::string TypeName() const { return "Component"; }

    /// Another component of this object's, of a class or an interface; nullptr if none.
    template <typename T>
    T* GetComponent() const;

    /// Runs the first step now; the rest follows the sequence's waits. It ends without
    /// resuming when this component's object is destroyed or deactivated.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    bool IsAwake() const { return awake_; }
    bool IsEnabledInWorld() const { return enabled_; }

    // Hooks, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The per-frame hooks of this base do nothing and say so: the world then stops calling a
    // hook that a component's class does not override.
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void OnContactStart(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    static constexpr unsigned char kIdleUpdate = 1;
    static constexpr unsigned char kIdleFixedUpdate = 2;
    static constexpr unsigned char kIdleLateUpdate = 4;

    SceneObject* object_ = nullptr;
    unsigned char idleHooks_ = 0;
    bool awake_ = false;
    bool enabled_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
