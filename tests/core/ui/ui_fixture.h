#pragma once

#include <string>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element.h"

namespace test_support {

/// A canvas with full-screen layers and buttons on it, pressed through the real event system.
class UIFixture {
public:
    explicit UIFixture(platform::World& world) : world_(world), canvas_(world.CreateObject("Canvas")) {
        canvas_.AddComponent<platform::Canvas>();
    }

    platform::SceneObject& Canvas() { return canvas_; }

    /// A full-screen layer under the canvas carrying a component T. `configure` sets its
    /// fields before its hooks run, as loading a layout does; then the layer is activated
    /// when `active`.
    template <typename T, typename Configure>
    T& AddLayer(const std::string& name, Configure&& configure, bool active = true) {
        platform::SceneObject& layer = world_.CreateObject(name, &canvas_);
        layer.SetActive(false);
        auto& element = layer.AddComponent<platform::UIElement>();
        element.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        element.SetSizeDelta({0.0f, 0.0f});
        T& component = layer.AddComponent<T>();
        configure(component);
        layer.SetActive(active);
        return component;
    }
    template <typename T>
    T& AddLayer(const std::string& name, bool active = true) {
        return AddLayer<T>(
            name, [](T&) {}, active);
    }

    /// A 300×120 button centred at `position` (reference pixels from the parent's centre).
    platform::Button& AddButton(platform::SceneObject& parent, const std::string& name,
                                platform::Vec2 position) {
        platform::SceneObject& object = world_.CreateObject(name, &parent);
        auto& element = object.AddComponent<platform::UIElement>();
        element.SetSizeDelta({300.0f, 120.0f});
        element.SetAnchoredPosition(position);
        object.AddComponent<platform::Image>();
        return object.AddComponent<platform::Button>();
    }

    /// Presses and lets go of the pointer over the button's centre.
    void Click(const platform::Button& button) {
        const platform::Vec2 at = button.GetComponent<platform::UIElement>()->ScreenRect().Center();
        auto& events = world_.Service<platform::EventSystem>();
        events.Submit({platform::PointerEventKind::Down, 0, at});
        events.Submit({platform::PointerEventKind::Up, 0, at});
    }

private:
    platform::World& world_;
    platform::SceneObject& canvas_;
};

}  // namespace test_support
