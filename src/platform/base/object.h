#pragma once

#include <cstdint>

namespace platform {

/// Handle of a live engine object: a slot and the generation the slot had when it was taken.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// Base of everything a `Ref` may point at (scene objects, components). Each object takes a
/// slot in a process-wide table; the slot's generation moves on when the object is deleted,
/// so every reference to it reads empty afterwards.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }
    /// True while the object exists; a pointer from a stale handle is never read.
    static bool IsAlive(ObjectHandle handle);

private:
    ObjectHandle handle_;
};

}  // namespace platform
