#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

class SceneObject;

/// Plays short authored clips on its object and the objects below it when a trigger is set,
/// then puts every animated value back to its idle pose (the pose from before the clip).
/// Clips run in game time.
class Animator : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& type);
    std::string TypeName() const override { return "Animator"; }

    /// Plays the clip of that trigger from its start (cutting off the one playing); an unknown
    /// trigger logs a warning and changes nothing.
    void SetTrigger(const std::string& trigger);
    /// Ends the clip playing and returns to idle.
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    /// Trigger of the clip playing, or "".
    const std::string& CurrentTrigger() const;
    /// Seconds into the clip playing.
    float ClipTime() const { return time_; }
    bool HasTrigger(const std::string& trigger) const;
    void AddClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Raised with the trigger when a clip that does not loop has played to its end.
    Event<const std::string&> ClipFinished;

    void Update() override;
    void OnDisable() override;

private:
    struct Target {
        Ref<SceneObject> object;
        Vec3 idlePosition;
        Quat idleRotation;
        Vec3 idleEuler;
        Vec3 idleScale;
    };

    int FindClip(const std::string& trigger) const;
    void Sample(float time);
    void RestoreIdle();

    std::vector<AnimationClip> clips_;
    float speed_ = 1.0f;

    int playing_ = -1;
    float time_ = 0.0f;
    /// One per channel of the clip playing; empty when its path was not found.
    std::vector<Target> targets_;
};

}  // namespace platform
