#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"

namespace platform {
class Animator;
}

namespace Core::Bastions::Warriors::Archer {

/// The archer's shot animation, played through its animator's trigger.
class ArcherAnimator {
public:
    static void Reflect(platform::TypeBuilder<ArcherAnimator>& type);

    /// Plays the shot; an archer without an animator shoots without one.
    void OnShot();

    const std::string& ShotTriggerName() const { return _shotTriggerName; }

private:
    platform::Ref<platform::Animator> _animator;
    std::string _shotTriggerName = "Shot";
};

}  // namespace Core::Bastions::Warriors::Archer
