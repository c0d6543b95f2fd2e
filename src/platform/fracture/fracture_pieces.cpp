/*
 * Keeps the loose pieces in a queue with the oldest at the front, and destroys from that end when
 * the cap is exceeded. Counting and trimming first drop entries whose objects are already gone, so
 * these take up no room.
 */
#include "platform/fracture/fracture_pieces.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace platform {

FracturePieces::FracturePieces(World& world) : world_(world) {}

void FracturePieces::SetMaxPieces(std::size_t count) {
    maxPieces_ = count;
    // Lowering the cap destroys the surplus at once.
    Trim(maxPieces_);
}

std::size_t FracturePieces::LiveCount() {
    Forget();
    return pieces_.size();
}

void FracturePieces::Add(SceneObject& piece) {
    // Room for the new one: the oldest pieces have tumbled longest and are least missed.
    Trim(maxPieces_ > 0 ? maxPieces_ - 1 : 0);
    // With a cap of zero the new piece itself is destroyed and never queued.
    if (maxPieces_ == 0) {
        world_.Destroy(piece);
        return;
    }
    pieces_.emplace_back(&piece);
}

void FracturePieces::Forget() {
    std::erase_if(pieces_, [](const Ref<SceneObject>& piece) {
        const SceneObject* object = piece.Get();
        return object == nullptr || object->IsDestroyPending();
    });
}

void FracturePieces::Trim(std::size_t keep) {
    Forget();
    while (pieces_.size() > keep) {
        world_.Destroy(pieces_.front());
        pieces_.pop_front();
    }
}

}  // namespace platform
