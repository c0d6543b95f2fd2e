#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

// Small component and record types the content tests author files against. Registered under
// names no engine or game type uses.
namespace content_test {

enum class Mood { Calm = 0, Angry = 2, Sleepy = 5 };

/// A key of a curve-like record, as animation curves are authored.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    static void Reflect(platform::TypeBuilder<CurveKey>& type);
};

struct Curve {
    std::vector<CurveKey> keys;
    static void Reflect(platform::TypeBuilder<Curve>& type);
};

struct Stats {
    int health = 10;
    float armour = 0.5f;
    Mood mood = Mood::Calm;
    static void Reflect(platform::TypeBuilder<Stats>& type);
};

/// An interface a component reference may name.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual float Mass() const = 0;
};

/// A simple component, instanced and overridden by the tests.
class Body : public platform::Component, public Damageable {
public:
    static void Reflect(platform::TypeBuilder<Body>& type);
    float Mass() const override { return mass; }

    float mass = 1.0f;
    bool kinematic = false;
    platform::Ref<Body> partner;
};

/// Events seen by probes, in order, for tests of hook timing.
struct ProbeLog {
    static std::vector<std::string>& Events();
};

/// A component with a field of every kind. Awake records what it saw.
class Probe : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Probe>& type);
    void Awake() override;
    void OnDestroy() override;

    bool flag = false;
    int count = 7;
    std::uint8_t small = 3;
    float speed = 2.0f;
    double precise = 0.25;
    std::string label = "probe";
    platform::Vec2 offset;
    platform::Vec3 direction{0.0f, 0.0f, 1.0f};
    platform::Quat turn;
    platform::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Stats> squad;
    Stats stats;
    Curve curve;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<Body> body;
    platform::Ref<Damageable> damageable;
    std::vector<platform::Ref<platform::SceneObject>> waypoints;
    platform::AssetRef spawn;

    // What Awake saw.
    bool awakeSawTarget = false;
    bool awakeSawBody = false;
    float awakeSawSpeed = 0.0f;
    std::size_t awakeSawNumbers = 0;
};

/// Its constructor throws: a failure that only shows while objects are being built.
class Fragile : public platform::Component {
public:
    Fragile();
    static void Reflect(platform::TypeBuilder<Fragile>& type);
    int value = 0;
};

/// A data asset record.
struct TeamData {
    std::string title = "team";
    int size = 3;
    Mood mood = Mood::Calm;
    std::vector<Stats> members;
    platform::AssetRef warrior;
    platform::Color colour;
    static void Reflect(platform::TypeBuilder<TeamData>& type);
};

/// Another record, to ask for the wrong type.
struct OtherData {
    int value = 0;
    static void Reflect(platform::TypeBuilder<OtherData>& type);
};

}  // namespace content_test
