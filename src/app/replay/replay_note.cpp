/*
 * Puts one line of text on the end screen that is up. The line is found again by its object name,
 * so showing a note repeatedly on one screen changes the text instead of stacking new objects.
 */
#include "app/replay/replay_note.h"

#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/xdg_directories.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace app::replay {

namespace {

constexpr const char* kNoteName = "ReplayNote";

// The win screen is looked for first and is taken should both be found.
platform::SceneObject* EndScreenUp(platform::World& world) {
    if (auto* win = world.FindObjectOfType<Core::UI::Screens::Win::UIWinScreen>()) return &win->GetObject();
    if (auto* fail = world.FindObjectOfType<Core::UI::Screens::Fail::UIFailScreen>())
        return &fail->GetObject();
    return nullptr;
}

platform::Text& NoteOn(platform::World& world, platform::SceneObject& screen) {
    platform::SceneObject* panel = screen.Find("Panel");
    // Without a "Panel" the note hangs on the screen itself.
    platform::SceneObject& parent = panel != nullptr ? *panel : screen;
    if (platform::SceneObject* note = parent.Find(kNoteName)) {
        if (auto* text = note->GetComponent<platform::Text>()) return *text;
    }
    // Also reached when an object of that name exists but has no Text. Layout, size and colour are
    // set only here; a later Show changes just the text.
    platform::SceneObject& note = world.CreateObject(kNoteName, &parent);
    auto& element = note.AddComponent<platform::UIElement>();
    // Along the foot of the panel, under its button.
    element.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    element.SetPivot({0.5f, 0.0f});
    element.SetAnchoredPosition({0.0f, 30.0f});
    element.SetSizeDelta({-60.0f, 110.0f});
    auto& text = note.AddComponent<platform::Text>();
    text.SetFontSize(34.0f);
    text.SetColor({0.78f, 0.82f, 0.9f, 1.0f});
    return text;
}

}  // namespace

std::string ReplayNote::TextFor(const std::filesystem::path& file) {
    std::string folder = file.parent_path().string();
    const std::string home = platform::XdgDirectories::Home().string();
    // The added slash keeps "/home/ab" from matching a home of "/home/a". With an empty home the
    // test would match any absolute path, hence the guard.
    if (!home.empty() && home != "/" && folder.rfind(home + "/", 0) == 0)
        folder = "~" + folder.substr(home.size());
    return "Replay saved in " + folder + "/\n" + file.filename().string();
}

void ReplayNote::Show(platform::World& world, const std::string& text) {
    platform::SceneObject* screen = EndScreenUp(world);
    if (screen == nullptr) return;
    NoteOn(world, *screen).SetText(text);
}

}  // namespace app::replay
