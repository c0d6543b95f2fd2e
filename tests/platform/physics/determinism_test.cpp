/*
 * Runs the same crowded scene twice and demands identical results down to the last bit. Each Pile
 * owns its own world, and the Reactor components on its bodies and trigger zone feed contact and
 * trigger reports into one running hash as they arrive. Run steps the world, then hashes the final
 * poses in creation order. Comparing both hashes catches a change in report order as well as a
 * change in motion.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "physics_fixture.h"

namespace physics_test {
namespace {

/// Notes every contact and trigger report in one shared log and gives a small kick back, so the
/// order reports arrive in changes what happens next.
class Reactor : public Component {
public:
    void OnContactStart(const Contact& contact) override {
        Note(1, contact.object->Name());
        // The trigger zone carries a Reactor but no body, so the kick is skipped there.
        if (auto* body = GetComponent<RigidBody>()) body->AddForce({0.5f, 1.0f, 0.25f}, ForceMode::Impulse);
    }
    void OnTriggerEnter(Collider& other) override { Note(2, other.GetObject().Name()); }
    void OnTriggerExit(Collider& other) override { Note(3, other.GetObject().Name()); }

    std::uint64_t* log = nullptr;
    int* reports = nullptr;

private:
    void Note(int kind, const std::string& other) {
        ++*reports;
        // The kind is added above the range of a plain character, so the same names give different
        // values per kind: 'B' is 66, which becomes 322 for a contact and 578 for a trigger enter.
        for (char ch : GetObject().Name() + "|" + other) Mix(static_cast<std::uint64_t>(ch) + kind * 256u);
    }
    void Mix(std::uint64_t v) { *log = (*log ^ v) * 1099511628211ull; }
};

struct Outcome {
    std::uint64_t poseHash = 1469598103934665603ull;
    std::uint64_t reportHash = 1469598103934665603ull;
    int reports = 0;
    float highest = 0.0f;
};

void Mix(std::uint64_t& h, float v) {
    // The raw bits are hashed rather than a rounded value, so even a difference in the last bit of
    // a float shows.
    h = (h ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
}

/// Two hundred bodies dropped onto a floor with a trigger in the middle of the pile.
class Pile {
public:
    Pile() {
        World& world = app_.GetWorld();
        world.SetRethrowExceptions(true);
        SceneObject& floor = world.CreateObject("Floor");
        floor.AddComponent<BoxCollider>().SetSize({12, 1, 12});
        SceneObject& zone = world.CreateObject("Zone");
        zone.SetPosition({0, 1.5f, 0});
        auto& trigger = zone.AddComponent<BoxCollider>();
        trigger.SetSize({3, 2, 3});
        trigger.SetIsTrigger(true);
        Watch(zone);
        // Eight layers of 25 in a five by five grid, each layer shifted and turned a little so the
        // bodies topple instead of stacking. Body 37 is layer 1, cell 12: a box of mass 2 at
        // (0.13, 2.7, -0.07).
        for (int i = 0; i < 200; ++i) {
            const int layer = i / 25;
            const int cell = i % 25;
            SceneObject& o = world.CreateObject("Body" + std::to_string(i));
            o.SetPosition({(cell % 5 - 2) * 1.1f + layer * 0.13f, 1.5f + layer * 1.2f,
                           (cell / 5 - 2) * 1.1f - layer * 0.07f});
            o.SetRotation(Quat::Euler(layer * 7.0f, cell * 11.0f, 0));
            if (i % 3 == 0) {
                o.AddComponent<SphereCollider>().SetRadius(0.45f);
            } else if (i % 3 == 1) {
                o.AddComponent<BoxCollider>().SetSize({0.9f, 0.6f, 0.9f});
            } else {
                o.AddComponent<CapsuleCollider>().SetHeight(1.0f);
                o.GetComponent<CapsuleCollider>()->SetRadius(0.3f);
            }
            o.AddComponent<RigidBody>().SetMass(1.0f + (i % 4));
            Watch(o);
            bodies_.push_back(&o);
        }
    }

    Outcome Run(int frames) {
        app_.Step(frames);
        for (SceneObject* o : bodies_) {
            const Vec3 p = o->Position();
            const Quat q = o->Rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Mix(outcome_.poseHash, v);
            outcome_.highest = std::max(outcome_.highest, p.y);
        }
        return outcome_;
    }

private:
    void Watch(SceneObject& o) {
        auto& r = o.AddComponent<Reactor>();
        // These pointers lead into this Pile's own outcome, so a Pile must stay where it was
        // built.
        r.log = &outcome_.reportHash;
        r.reports = &outcome_.reports;
    }

    HeadlessApp app_;
    std::vector<SceneObject*> bodies_;
    Outcome outcome_;
};

TEST(PhysicsDeterminism, TwoRunsOfAPileEndBitForBitTheSame) {
    // Both worlds live at once, so their objects sit at different addresses.
    auto first = std::make_unique<Pile>();
    const Outcome a = first->Run(180);
    auto second = std::make_unique<Pile>();
    const Outcome b = second->Run(180);

    EXPECT_GT(a.reports, 200) << "the pile was busy";
    // The bound is 9.9, the height at which the top layer starts.
    EXPECT_LT(a.highest, 1.5f + 7 * 1.2f) << "and it fell";
    EXPECT_EQ(a.reports, b.reports);
    EXPECT_EQ(a.reportHash, b.reportHash);
    EXPECT_EQ(a.poseHash, b.poseHash);
}

}  // namespace
}  // namespace physics_test
