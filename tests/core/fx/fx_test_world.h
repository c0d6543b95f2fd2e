#pragma once

#include <string>
#include <vector>

#include "core/fx/fx_effect.h"
#include "core/fx/fx_player.h"
#include "platform/content/reflection.h"
#include "platform/scene/object_template.h"
#include "platform/time/headless_app.h"

namespace Core::FX::Testing {

/// Stands in for what an effect shows: counts how often its object was shown and hidden.
class ShowProbe : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<ShowProbe>&) {}
    std::string TypeName() const override { return "FXTestShowProbe"; }
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }

    int shown = 0;
    int hidden = 0;
};

/// A world with effect templates kept as inactive prototypes, the way the game keeps loaded
/// templates, and a registry over them.
class FXTestWorld {
public:
    FXTestWorld() { World().SetRethrowExceptions(true); }

    platform::World& World() { return app.GetWorld(); }

    /// An effect template: a root with an `FXEffect` of that id, placed at `position`, with a
    /// child that shows it (named `look` so that tests can tell templates apart).
    static platform::ObjectTemplate EffectTemplate(const std::string& id, platform::Vec3 position = {},
                                                   const std::string& look = "Look") {
        platform::ObjectTemplate root;
        root.name = "FX " + id;
        root.position = position;
        root.components.push_back(FXEffectWithId(id));
        platform::ObjectTemplate child;
        child.name = look;
        child.components.push_back(Component("FXTestShowProbe"));
        root.children.push_back(std::move(child));
        return root;
    }

    /// Keeps a template as a prototype under an inactive holder and returns its effect.
    platform::Ref<FXEffect> AddPrototype(const platform::ObjectTemplate& tree) {
        if (holder == nullptr) {
            holder = &World().CreateObject("FX templates");
            holder->SetActive(false);
        }
        platform::SceneObject& prototype = World().Instantiate(tree, holder);
        return prototype.GetComponent<FXEffect>();
    }

    FXPlayer MakePlayer(const std::vector<platform::ObjectTemplate>& trees) {
        std::vector<platform::Ref<FXEffect>> effects;
        for (const auto& tree : trees) effects.push_back(AddPrototype(tree));
        return FXPlayer(effects);
    }

    std::size_t ObjectCount() { return World().ActiveScene().Objects().size(); }

    platform::HeadlessApp app;
    platform::SceneObject* holder = nullptr;

private:
    static platform::ComponentTemplate Component(const std::string& typeName) {
        const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find(typeName);
        return {typeName, info->createComponent, {}};
    }

    /// Sets the id through the registered field, as loaded content does.
    static platform::ComponentTemplate FXEffectWithId(const std::string& id) {
        platform::ComponentTemplate c = Component("FXEffect");
        const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find("FXEffect");
        c.configure = [info, id](platform::Component& component, const platform::InstanceMap&) {
            void* self = info->self(&component);
            *static_cast<std::string*>(info->FindField("_id")->address(self)) = id;
        };
        return c;
    }
};

}  // namespace Core::FX::Testing
