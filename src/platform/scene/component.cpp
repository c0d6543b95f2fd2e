#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

World& Component::GetWorld() const { return object_->GetWorld(); }

const GameTime& Component::Time() const { return object_->GetWorld().Time(); }

SequenceId Component::StartSequence(Sequence sequence) {
    World& world = GetWorld();
    if (destroyed_ || !object_->IsActiveInHierarchy()) return 0;
    return world.Sequences().Start(*this, std::move(sequence), world.Time().time, world.FrameCount());
}

void Component::StopSequence(SequenceId id) { GetWorld().Sequences().Stop(id); }

void Component::StopAllSequences() { GetWorld().Sequences().StopOwnedBy(*this); }

}  // namespace platform
