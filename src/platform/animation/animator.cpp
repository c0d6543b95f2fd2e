/*
 * Drives scene objects along the curves of one clip at a time and puts them back afterwards.
 * SetTrigger picks the clip, records the pose of each channel's object in targets_ and samples
 * time 0; Update then advances time_ and samples again until the clip ends. Index i means the same
 * channel in targets_ and in the playing clip, and playing_ is an index into clips_, so neither
 * list may be reordered while a clip plays.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// An axis without keys takes its idle value rather than the 0 an empty curve evaluates to, so a
// clip that keys only y holds x and z at idle.
Vec3 Sampled(const AnimationChannel& channel, Vec3 idle, float time) {
    return {channel.x.Empty() ? idle.x : channel.x.Evaluate(time),
            channel.y.Empty() ? idle.y : channel.y.Evaluate(time),
            channel.z.Empty() ? idle.z : channel.z.Evaluate(time)};
}

}  // namespace

SIEGEBALL_COMPONENT(platform::Animator, "Animator")

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("clips", &Animator::clips_).Field("speed", &Animator::speed_);
}

int Animator::FindClip(const std::string& trigger) const {
    // The first match wins, so a later clip with the same trigger is not reached.
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].trigger == trigger) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasTrigger(const std::string& trigger) const {
    return FindClip(trigger) >= 0;
}

const std::string& Animator::CurrentTrigger() const {
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string none;
    return playing_ >= 0 ? clips_[static_cast<std::size_t>(playing_)].trigger : none;
}

void Animator::SetTrigger(const std::string& trigger) {
    const int clip = FindClip(trigger);
    if (clip < 0) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no clip for trigger '" + trigger + "'");
        return;
    }
    // Has to run before playing_ changes, since it reads the old clip's channels. It also means
    // the poses captured below are idle ones, not values left halfway through the old clip.
    RestoreIdle();
    playing_ = clip;
    time_ = 0.0f;
    const AnimationClip& played = clips_[static_cast<std::size_t>(clip)];
    targets_.clear();
    for (const AnimationChannel& channel : played.channels) {
        SceneObject* object = channel.path.empty() ? &GetObject() : GetObject().Find(channel.path);
        if (object == nullptr) {
            Log::Warning("Animator on '" + GetObject().Name() + "': clip '" + trigger + "' animates '" +
                         channel.path + "', which is not under it");
        }
        Target target;
        target.object.Reset(object);
        if (object != nullptr) {
            target.idlePosition = object->LocalPosition();
            target.idleRotation = object->LocalRotation();
            // The Euler form lets Sample replace single axes; the quaternion is kept as well so
            // that RestoreIdle can put back the rotation exactly as it was.
            target.idleEuler = target.idleRotation.EulerAngles();
            target.idleScale = object->LocalScale();
        }
        // Added even when the object was not found, to keep the indices in step with the channels;
        // Sample and RestoreIdle skip the empty reference.
        targets_.push_back(target);
    }
    Sample(0.0f);
}

void Animator::Stop() {
    RestoreIdle();
    playing_ = -1;
    time_ = 0.0f;
    targets_.clear();
}

void Animator::Update() {
    if (playing_ < 0) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    const float length = clip.Length();
    time_ += Time().deltaTime * speed_;
    // A looping clip of length 0 falls through and finishes at once, as fmod by 0 would give NaN.
    if (clip.loop && length > 0.0f) {
        // Carries the overshoot into the next round: with length 2, a time of 2.5 becomes 0.5.
        time_ = std::fmod(time_, length);
        Sample(time_);
        return;
    }
    if (time_ < length) {
        Sample(time_);
        return;
    }
    // Copied because a handler may add clips, which can move the storage that `clip` refers to.
    // Stop comes before the raise, so a handler finds the animator idle and a trigger it sets is
    // not cut off.
    const std::string finished = clip.trigger;
    Stop();
    ClipFinished.Raise(finished);
}

void Animator::OnDisable() {
    // Ending a clip this way restores the idle pose but does not raise ClipFinished.
    Stop();
}

void Animator::Sample(float time) {
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    for (std::size_t i = 0; i < clip.channels.size() && i < targets_.size(); ++i) {
        SceneObject* object = targets_[i].object.Get();
        if (object == nullptr) continue;
        const AnimationChannel& channel = clip.channels[i];
        switch (channel.property) {
            case AnimatedProperty::Position:
                object->SetLocalPosition(Sampled(channel, targets_[i].idlePosition, time));
                break;
            case AnimatedProperty::Rotation:
                object->SetLocalRotation(Quat::Euler(Sampled(channel, targets_[i].idleEuler, time)));
                break;
            case AnimatedProperty::Scale:
                object->SetLocalScale(Sampled(channel, targets_[i].idleScale, time));
                break;
        }
    }
}

void Animator::RestoreIdle() {
    if (playing_ < 0) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    // Backwards, so that two channels on one value leave the idle value captured first.
    for (std::size_t i = targets_.size(); i-- > 0;) {
        SceneObject* object = targets_[i].object.Get();
        if (object == nullptr || i >= clip.channels.size()) continue;
        switch (clip.channels[i].property) {
            case AnimatedProperty::Position:
                object->SetLocalPosition(targets_[i].idlePosition);
                break;
            case AnimatedProperty::Rotation:
                object->SetLocalRotation(targets_[i].idleRotation);
                break;
            case AnimatedProperty::Scale:
                object->SetLocalScale(targets_[i].idleScale);
                break;
        }
    }
}

}  // namespace platform
