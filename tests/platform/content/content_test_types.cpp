/*
 * Registers the content test types under the names that content files use and defines their
 * reflection. Each Reflect ties a key in a file to a member, so a renamed string breaks the files
 * that use it, while a member can be renamed freely. Probe also records what it finds in its
 * hooks, partly in its own members and partly in one event list shared by the whole process.
 */
#include "content_test_types.h"

#include <stdexcept>

// The enum registers after the types that use it, as it may when they live in other files.
SIEGEBALL_RECORD(content_test::CurveKey, "ContentTestCurveKey")
SIEGEBALL_RECORD(content_test::Curve, "ContentTestCurve")
SIEGEBALL_RECORD(content_test::Stats, "ContentTestStats")
SIEGEBALL_COMPONENT(content_test::Body, "ContentTestBody")
SIEGEBALL_COMPONENT(content_test::Probe, "ContentTestProbe")
SIEGEBALL_COMPONENT(content_test::Fragile, "ContentTestFragile")
SIEGEBALL_RECORD(content_test::TeamData, "ContentTestTeamData")
SIEGEBALL_RECORD(content_test::OtherData, "ContentTestOtherData")
SIEGEBALL_ENUM(content_test::Mood, {{"Calm", content_test::Mood::Calm},
                                    {"Angry", content_test::Mood::Angry},
                                    {"Sleepy", content_test::Mood::Sleepy}})

namespace content_test {

void CurveKey::Reflect(platform::TypeBuilder<CurveKey>& type) {
    type.Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("inTangent", &CurveKey::inTangent)
        .Field("outTangent", &CurveKey::outTangent);
}

void Curve::Reflect(platform::TypeBuilder<Curve>& type) {
    type.Field("keys", &Curve::keys);
}

// mood is an enum whose values are 0, 2 and 5, so a name's position in the registered list is not
// its value.
void Stats::Reflect(platform::TypeBuilder<Stats>& type) {
    type.Field("health", &Stats::health).Field("armour", &Stats::armour).Field("mood", &Stats::mood);
}

void Body::Reflect(platform::TypeBuilder<Body>& type) {
    type.Field("mass", &Body::mass).Field("kinematic", &Body::kinematic).Field("partner", &Body::partner);
}

// Created on the first call and kept until the process ends. Entries carry over from one test to
// the next unless the caller empties the list through the returned reference.
std::vector<std::string>& ProbeLog::Events() {
    static std::vector<std::string> events;
    return events;
}

// The awakeSaw members are left out, so content cannot set them and they hold only what Awake
// writes.
void Probe::Reflect(platform::TypeBuilder<Probe>& type) {
    type.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("small", &Probe::small)
        .Field("speed", &Probe::speed)
        .Field("precise", &Probe::precise)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("direction", &Probe::direction)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("mood", &Probe::mood)
        .Field("numbers", &Probe::numbers)
        .Field("squad", &Probe::squad)
        .Field("stats", &Probe::stats)
        .Field("curve", &Probe::curve)
        .Field("target", &Probe::target)
        .Field("body", &Probe::body)
        .Field("damageable", &Probe::damageable)
        .Field("waypoints", &Probe::waypoints)
        .Field("spawn", &Probe::spawn);
}

// Copies the state at this moment, so later changes to the fields do not blur the evidence. Had
// Awake run before the fields were filled, it would record the default speed of 2 and no numbers,
// whatever the file says.
void Probe::Awake() {
    awakeSawTarget = static_cast<bool>(target);
    awakeSawBody = static_cast<bool>(body);
    awakeSawSpeed = speed;
    awakeSawNumbers = numbers.size();
    ProbeLog::Events().push_back("Awake " + GetObject().Name());
}

void Probe::OnDestroy() {
    ProbeLog::Events().push_back("OnDestroy " + GetObject().Name());
}

// Throwing here means no instance can exist, yet the type still registers and describes its
// fields, since Reflect is static.
Fragile::Fragile() {
    throw std::runtime_error("a fragile component cannot be made");
}

void Fragile::Reflect(platform::TypeBuilder<Fragile>& type) {
    type.Field("value", &Fragile::value);
}

void TeamData::Reflect(platform::TypeBuilder<TeamData>& type) {
    type.Field("title", &TeamData::title)
        .Field("size", &TeamData::size)
        .Field("mood", &TeamData::mood)
        .Field("members", &TeamData::members)
        .Field("warrior", &TeamData::warrior)
        .Field("colour", &TeamData::colour);
}

void OtherData::Reflect(platform::TypeBuilder<OtherData>& type) {
    type.Field("value", &OtherData::value);
}

}  // namespace content_test
