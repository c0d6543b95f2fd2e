/*
 * Attaches click handlers to buttons and keeps each subscription token beside its button, so that
 * one pass can detach them all.
 */
#include "core/ui/screens/button_links.h"

#include <utility>

#include "platform/base/error.h"

namespace Core::UI::Screens {

void ButtonLinks::Link(const platform::Ref<platform::Button>& button, std::function<void()> handler) {
    platform::Button* target = button.Get();
    if (target == nullptr) throw platform::NullReferenceError();
    _links.push_back({button, target->Clicked.Subscribe(std::move(handler))});
}

void ButtonLinks::Clear() {
    for (const Linked& link : _links) {
        // A button whose reference no longer resolves is skipped.
        if (platform::Button* button = link.button.Get()) button->Clicked.Unsubscribe(link.token);
    }
    _links.clear();
}

}  // namespace Core::UI::Screens
