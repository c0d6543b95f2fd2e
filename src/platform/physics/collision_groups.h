#pragma once

namespace platform {

// Broadphase groups of the physics world. Bullet's defaults put kinematic and static objects
// in one group that never meets itself, which would hide static colliders from kinematic
// triggers; these groups let exactly the pairs through that can raise something:
//   solid pairs with at least one dynamic body (contacts and collision response),
//   trigger pairs with at least one body on either side (enter/exit).
// Static–static, kinematic–kinematic and kinematic–static solid pairs never reach the
// narrowphase.

enum PhysicsGroup : int {
    kDynamicGroup = 1 << 0,
    kKinematicGroup = 1 << 1,
    kStaticGroup = 1 << 2,
    kBodyTriggerGroup = 1 << 3,
    kStaticTriggerGroup = 1 << 4,
};

inline constexpr int kAllPhysicsGroups =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kStaticTriggerGroup;
inline constexpr int kTriggerGroups = kBodyTriggerGroup | kStaticTriggerGroup;

/// The groups an object of `group` may pair with; the table is symmetric.
constexpr int PhysicsMask(int group) {
    switch (group) {
        case kDynamicGroup:
            return kAllPhysicsGroups;
        case kKinematicGroup:
            return kDynamicGroup | kTriggerGroups;
        case kStaticGroup:
            return kDynamicGroup | kBodyTriggerGroup;
        case kBodyTriggerGroup:
            return kAllPhysicsGroups;
        case kStaticTriggerGroup:
            return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
        default:
            return 0;
    }
}

constexpr bool PhysicsMasksAreSymmetric() {
    for (int a = 1; a <= kStaticTriggerGroup; a <<= 1) {
        for (int b = 1; b <= kStaticTriggerGroup; b <<= 1) {
            if (((PhysicsMask(a) & b) != 0) != ((PhysicsMask(b) & a) != 0)) return false;
        }
    }
    return true;
}
static_assert(PhysicsMasksAreSymmetric(), "a pair must pass the broadphase from both sides or from neither");

}  // namespace platform
