#include "core/debugging/debug_screen.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/game_environment.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/services/heap_stats.h"
#include "platform/time/game_time.h"

SIEGEBALL_COMPONENT(Core::Debugging::DebugScreen, "DebugScreen")

namespace Core::Debugging {

namespace {

constexpr float kIconDegreesPerSecond = 100.0f;
constexpr std::int64_t kBytesPerMiB = 1048576;

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

/// At least two integer digits and exactly one decimal: 5 → "05.0", 120 → "120.0".
std::string FormatFps(float fps) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04.1f", static_cast<double>(fps));
    return buffer;
}

}  // namespace

void DebugScreen::Reflect(platform::TypeBuilder<DebugScreen>& type) {
    type.Field("_debugText", &DebugScreen::_debugText);
    type.Field("_processingIcon", &DebugScreen::_processingIcon);
    type.Field("_restartSceneButton", &DebugScreen::_restartSceneButton);
    type.Field("_skipLevelButton", &DebugScreen::_skipLevelButton);
    type.Field("_savingResetPressed", &DebugScreen::_savingResetPressed);
    type.Field("_fpsMeasurePeriod", &DebugScreen::_fpsMeasurePeriod);
}

DebugScreen::DebugScreen()
    : _heapSizeSource([] { return std::uint64_t{platform::HeapStats::UsedBytes()}; }) {}

DebugScreen::~DebugScreen() {
    DetachAll();
}

void DebugScreen::Initialize() {
    platform::Text* text = _debugText.Get();
    if (text == nullptr) throw platform::NullReferenceError();
    _textPattern = text->GetText();
    Attach(_restartAttachment, _restartSceneButton, &DebugScreen::OnRestartSceneButtonClicked);
    Attach(_skipAttachment, _skipLevelButton, &DebugScreen::OnSkipLevelButtonClicked);
    Attach(_savingResetAttachment, _savingResetPressed, &DebugScreen::OnSavingResetButtonClicked);
    _isInitialized = true;
    if (!(_fpsMeasurePeriod > 0.0f)) {
        // A period of 0 or less would never come to an end and show no figure that means anything.
        platform::Log::Warning("Debug overlay measuring period must be larger than 0. Using the default");
        _fpsMeasurePeriod = kDefaultFpsMeasurePeriod;
    }
    // The first period starts now: counting from the start of the run would show a burst of
    // readings of one frame each until the periods had caught up with the clock.
    _fpsAccumulator = 0;
    _fpsNextPeriod = static_cast<float>(Time().realtimeSinceStartup) + _fpsMeasurePeriod;
    _memHeap = static_cast<std::int64_t>(_heapSizeSource() / kBytesPerMiB);
    RedrawText();
}

void DebugScreen::FollowShownFlag() {
    const bool shown = GetWorld().Service<GameEnvironment>().ShowDebugOverlay;
    for (platform::SceneObject* child : GetObject().Children()) {
        if (child->IsActiveSelf() != shown) child->SetActive(shown);
    }
}

bool DebugScreen::IsShown() const {
    for (const platform::SceneObject* child : GetObject().Children()) {
        if (child->IsActiveSelf()) return true;
    }
    return false;
}

void DebugScreen::Update() {
    FollowShownFlag();
    platform::Image* icon = _processingIcon.Get();
    if (icon == nullptr) throw platform::NullReferenceError();
    platform::SceneObject& iconObject = icon->GetObject();
    const float degrees = kIconDegreesPerSecond * Time().deltaTime;
    iconObject.SetLocalRotation(iconObject.LocalRotation() *
                                platform::Quat::AngleAxis(degrees, platform::Vec3::Forward()));

    if (!_isInitialized) return;
    // The frame that passes the end of a period is the last one counted in it.
    _fpsAccumulator += 1;
    if (Time().realtimeSinceStartup > _fpsNextPeriod) Measure();
}

void DebugScreen::Measure() {
    // Truncated toward zero: the overlay shows whole frames per second. std::trunc rather than
    // a cast to int, which would be undefined for a figure beyond int's range.
    _currentFps = std::trunc(static_cast<float>(_fpsAccumulator) / _fpsMeasurePeriod);
    _fpsAccumulator = 0;
    _fpsNextPeriod += _fpsMeasurePeriod;
    // After a stall of more than a period (a paused or hidden window), start afresh rather than
    // measure on every frame until the periods have caught up.
    const auto now = static_cast<float>(Time().realtimeSinceStartup);
    if (_fpsNextPeriod <= now) _fpsNextPeriod = now + _fpsMeasurePeriod;
    _memHeap = static_cast<std::int64_t>(_heapSizeSource() / kBytesPerMiB);
    RedrawText();
}

void DebugScreen::RedrawText() {
    platform::Text* text = _debugText.Get();
    if (text == nullptr) throw platform::NullReferenceError();
    std::string shown = _textPattern;
    ReplaceAll(shown, "{fps}", FormatFps(_currentFps));
    ReplaceAll(shown, "{memheap}", std::to_string(_memHeap));
    ReplaceAll(shown, "{phase}", _battlePhase);
    text->SetText(std::move(shown));
}

void DebugScreen::ShowBattlePhase(std::string phase) {
    _battlePhase = std::move(phase);
    // Before `Initialize` the label still holds its pattern, which must not be overwritten.
    if (_isInitialized) RedrawText();
}

void DebugScreen::OnDestroy() {
    DetachAll();
}

void DebugScreen::OnRestartSceneButtonClicked() {
    if (!RestartScenePressed.Empty()) RestartScenePressed.Raise();
}

void DebugScreen::OnSkipLevelButtonClicked() {
    if (!SkipLevelPressed.Empty()) SkipLevelPressed.Raise();
}

void DebugScreen::OnSavingResetButtonClicked() {
    if (!SavingResetPressed.Empty()) SavingResetPressed.Raise();
}

void DebugScreen::Attach(Attachment& attachment, const platform::Ref<platform::Button>& button,
                         void (DebugScreen::*handler)()) {
    platform::Button* target = button.Get();
    if (target == nullptr) throw platform::NullReferenceError();
    if (platform::Button* previous = attachment.button.Get()) previous->Clicked.Unsubscribe(attachment.token);
    attachment.button = button;
    attachment.token = target->Clicked.Subscribe([this, handler] { (this->*handler)(); });
}

void DebugScreen::DetachAll() {
    for (Attachment* attachment : {&_restartAttachment, &_skipAttachment, &_savingResetAttachment}) {
        if (platform::Button* button = attachment->button.Get())
            button->Clicked.Unsubscribe(attachment->token);
        attachment->button = nullptr;
        attachment->token = 0;
    }
}

}  // namespace Core::Debugging
