#pragma once

#include <vector>

#include "core/ui/screens/ui_screen.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/ref.h"

namespace Core::UI::Screens {

/// The registry of the game's screens: finds a screen by its type and, whenever one screen is
/// shown alone, hides all the others.
class UIScreens {
public:
    explicit UIScreens(const std::vector<platform::Ref<UIScreen>>& screens);
    ~UIScreens();
    UIScreens(const UIScreens&) = delete;
    UIScreens& operator=(const UIScreens&) = delete;

    /// The screens in the order they were given.
    const std::vector<platform::Ref<UIScreen>>& Screens() const { return _screens; }

    /// The first screen of type T (or derived from it); warns when several match and throws
    /// `ArgumentError` when none does.
    template <typename T>
    T& GetScreen() const {
        std::vector<T*> found;
        for (const auto& screen : _screens) {
            if (auto* typed = dynamic_cast<T*>(screen.Get())) found.push_back(typed);
        }
        // The texts name the letter T on purpose: they are the same for every screen type.
        if (found.size() >= 2) platform::Log::Warning("There are 2 or more screens of type: T");
        if (found.empty()) throw platform::ArgumentError("There are no screens of type: T");
        return *found.front();
    }

    /// Hides every screen other than `senderSreen`, also the ones already hidden.
    void OnScreenToggledSolo(UIScreen& senderSreen);
    /// Detaches the registry from its screens; called when the game stops. Safe to call twice.
    void OnDestroy();

private:
    struct Subscription {
        platform::Ref<UIScreen> screen;
        platform::SubscriptionToken token;
    };

    std::vector<platform::Ref<UIScreen>> _screens;
    std::vector<Subscription> _subscriptions;
};

}  // namespace Core::UI::Screens
