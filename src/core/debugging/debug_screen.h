#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Core::Debugging {

/// The debug overlay: measured frame rate and heap in use, a spinning icon that shows frames
/// are being drawn, and buttons to restart the level, skip it and reset the saved progress.
/// It only raises an event per button; the game decides what they do.
class DebugScreen : public platform::Component {
public:
    /// Seconds of real time per frame-rate measurement unless the scene sets another.
    static constexpr float kDefaultFpsMeasurePeriod = 0.5f;
    /// Bytes of heap in use; the process's allocator statistics unless a test replaces it.
    using HeapSizeSource = std::function<std::uint64_t()>;

    static void Reflect(platform::TypeBuilder<DebugScreen>& type);
    std::string TypeName() const override { return "DebugScreen"; }

    DebugScreen();
    ~DebugScreen() override;

    platform::Event<> RestartScenePressed;
    platform::Event<> SkipLevelPressed;
    platform::Event<> SavingResetPressed;

    /// Takes the label's text as the pattern, attaches the buttons, starts the first measuring
    /// period and shows the heap at once (the frame rate reads 00.0 until the period ends).
    /// Called once at start-up.
    void Initialize();

    /// Spins the icon; once initialised, counts frames and measures once per period.
    void Update() override;
    void OnDestroy() override;

    void OnRestartSceneButtonClicked();
    void OnSkipLevelButtonClicked();
    void OnSavingResetButtonClicked();

    /// Writes the pattern into the label with "{fps}" as the frame rate ("00.0"), "{memheap}"
    /// as the heap in whole MiB and "{phase}" as the battle's phase.
    void RedrawText();
    /// The phase of the battle being played ("" when none), shown at once.
    void ShowBattlePhase(std::string phase);

    /// Whether the overlay's panel is on screen (it follows `GameEnvironment::ShowDebugOverlay`).
    bool IsShown() const;

    void SetHeapSizeSource(HeapSizeSource source) { _heapSizeSource = std::move(source); }
    float CurrentFps() const { return _currentFps; }
    std::int64_t MemHeap() const { return _memHeap; }
    const std::string& BattlePhase() const { return _battlePhase; }
    /// The label the figures are written into.
    const platform::Ref<platform::Text>& DebugText() const { return _debugText; }

private:
    struct Attachment {
        platform::Ref<platform::Button> button;
        platform::SubscriptionToken token = 0;
    };

    void Attach(Attachment& attachment, const platform::Ref<platform::Button>& button,
                void (DebugScreen::*handler)());
    void DetachAll();
    /// Takes a reading and moves on to the next period, which starts from now when the clock
    /// has run more than a period ahead.
    void Measure();
    /// Shows or hides the panel (every child of the overlay) as the game environment asks.
    void FollowShownFlag();

    platform::Ref<platform::Text> _debugText;
    platform::Ref<platform::Image> _processingIcon;
    platform::Ref<platform::Button> _restartSceneButton;
    platform::Ref<platform::Button> _skipLevelButton;
    platform::Ref<platform::Button> _savingResetPressed;
    std::string _textPattern;
    bool _isInitialized = false;
    float _currentFps = 0.0f;
    /// Seconds of real time per measurement.
    float _fpsMeasurePeriod = kDefaultFpsMeasurePeriod;
    int _fpsAccumulator = 0;
    /// Real time since start-up at which the current period ends.
    float _fpsNextPeriod = 0.0f;
    /// MiB.
    std::int64_t _memHeap = 0;
    std::string _battlePhase;

    HeapSizeSource _heapSizeSource;
    Attachment _restartAttachment;
    Attachment _skipAttachment;
    Attachment _savingResetAttachment;
};

}  // namespace Core::Debugging
