#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

World& Component::GetWorld() const {
    return GetObject().GetWorld();
}

const GameTime& Component::Time() const {
    return GetWorld().Time();
}

SequenceId Component::StartSequence(Sequence sequence) {
    World& world = GetWorld();
    if (destroyed_ || !object_->IsActiveInHierarchy()) return 0;
    // Between frames the last frame counts as the current one, so that `NextFrame` means the
    // next frame that runs.
    const long frame = world.InFrame() ? world.FrameCount() : world.FrameCount() - 1;
    return world.Sequences().Start(*this, std::move(sequence), world.Time().time, frame);
}

void Component::StopSequence(SequenceId id) {
    GetWorld().Sequences().Stop(id);
}

void Component::StopAllSequences() {
    GetWorld().Sequences().StopOwnedBy(*this);
}

}  // namespace platform
