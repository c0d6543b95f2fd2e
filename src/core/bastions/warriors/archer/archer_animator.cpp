/*
 * Exposes an animator and a trigger name to content and sets that trigger for each shot. Neither
 * field is required, and `OnShot` does nothing while the animator reference is empty.
 */
#include "core/bastions/warriors/archer/archer_animator.h"

#include "platform/animation/animator.h"

SIEGEBALL_RECORD(Core::Bastions::Warriors::Archer::ArcherAnimator, "ArcherAnimator")

namespace Core::Bastions::Warriors::Archer {

void ArcherAnimator::Reflect(platform::TypeBuilder<ArcherAnimator>& type) {
    type.Field("_animator", &ArcherAnimator::_animator)
        .Field("_shotTriggerName", &ArcherAnimator::_shotTriggerName);
}

void ArcherAnimator::OnShot() {
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(_shotTriggerName);
}

}  // namespace Core::Bastions::Warriors::Archer
