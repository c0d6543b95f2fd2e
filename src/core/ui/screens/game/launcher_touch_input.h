#pragma once

#include <string>

#include "core/ball_system/launch/i_launcher_input.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_handlers.h"

namespace Core::UI::Screens::Game {

/// The player's slingshot input: sits on the game screen's drag surface and turns a drag that
/// starts there into `Drag` events carrying the world point under the finger on the plane of
/// play (z = 0), and the end of that drag into `Released`.
class LauncherTouchInput : public platform::Component,
                           public BallSystem::Launch::ILauncherInput,
                           public platform::IBeginDragHandler,
                           public platform::IEndDragHandler,
                           public platform::IDragHandler {
public:
    static void Reflect(platform::TypeBuilder<LauncherTouchInput>& type);
    std::string TypeName() const override { return "LauncherTouchInput"; }

    platform::Event<>& Released() override { return _released; }
    platform::Event<platform::Vec2>& Drag() override { return _drag; }
    /// Drags count only while enabled; enabling shows the tutorial hint, disabling hides it.
    void ToggleInput(bool isEnabled) override;
    /// Shows or hides the tutorial hint only.
    void ToggleTutorial(bool isEnabled);

    void OnBeginDrag(const platform::PointerEventData& data) override;
    void OnEndDrag(const platform::PointerEventData& data) override;
    void OnDrag(const platform::PointerEventData& data) override;

    /// The drag itself, on the plane of play: what the pointer handlers turn the screen's
    /// events into (unless a replay shuts them out), and what a replay plays.
    void BeginDrag();
    void DragTo(platform::Vec2 point);
    void EndDrag();

    /// Keeps the camera the screen positions are converted through.
    void Initialize(platform::Ref<platform::Camera> camera);
    /// The world point under a screen position (pixels, origin bottom-left) at the camera's
    /// distance to the plane z = 0.
    platform::Vec3 ToWorldPosition(platform::Vec2 position) const;

    bool IsEnabled() const { return _isEnabled; }
    bool IsDragBegan() const { return _isDragBegan; }
    const platform::Ref<platform::SceneObject>& LauncherTutorial() const { return _launcherTutorial; }

private:
    bool ScreenPointerBlocked() const;

    platform::Event<> _released;
    platform::Event<platform::Vec2> _drag;
    platform::Ref<platform::SceneObject> _launcherTutorial;
    platform::Ref<platform::Camera> _camera;
    bool _isEnabled = false;
    bool _isDragBegan = false;
};

}  // namespace Core::UI::Screens::Game
