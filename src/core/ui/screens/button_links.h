#pragma once

#include <functional>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/ui/button.h"

namespace Core::UI::Screens {

/// The click handlers a screen attaches to its authored buttons, detached all at once when
/// the screen goes. A button that is not authored is an error of the layout.
class ButtonLinks {
public:
    ButtonLinks() = default;
    ~ButtonLinks() { Clear(); }
    ButtonLinks(const ButtonLinks&) = delete;
    ButtonLinks& operator=(const ButtonLinks&) = delete;

    /// Throws `NullReferenceError` when the button is missing.
    void Link(const platform::Ref<platform::Button>& button, std::function<void()> handler);
    void Clear();

private:
    struct Linked {
        platform::Ref<platform::Button> button;
        platform::SubscriptionToken token;
    };
    std::vector<Linked> _links;
};

}  // namespace Core::UI::Screens
