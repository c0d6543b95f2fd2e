/*
 * Gives each object a slot in a process-wide table and tells whether a handle still refers to a
 * living object. The constructor reuses a freed slot or appends one, and the destructor frees it
 * and raises its generation.
 */
#include "platform/base/object.h"

#include <vector>

namespace platform {
namespace {

struct SlotTable {
    // Slot 0 is never used, so a default handle is always dead.
    std::vector<std::uint32_t> generations{1};
    std::vector<bool> alive{false};
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        // A reused slot keeps its raised generation: after {3, 1} is deleted, the next object
        // there gets {3, 2}, and the old handle reads dead.
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
        t.alive.push_back(false);
    }
    t.alive[slot] = true;
    handle_ = {slot, t.generations[slot]};
}

Object::~Object() {
    SlotTable& t = Table();
    t.alive[handle_.slot] = false;
    ++t.generations[handle_.slot];
    t.freeSlots.push_back(handle_.slot);
}

bool Object::IsAlive(ObjectHandle handle) {
    const SlotTable& t = Table();
    return handle.slot != 0 && handle.slot < t.generations.size() && t.alive[handle.slot] &&
           t.generations[handle.slot] == handle.generation;
}

}  // namespace platform
