// SPDX-License-Identifier: MIT
// backend.h -- the window back end: an SDL window and its screen, its events, SDL2_mixer's sound;
// the one owner of all their state, made by the program (Platform::MakeWindowBackend) and gone
// with its session
#pragma once

#include <cstdint>
#include <string>

#include "platform/common/backend.h"
#include "platform/common/clock.h"
#include "platform/common/files/kept.h"
#include "platform/window/input/events.h"
#include "platform/window/screen/pacing.h"
#include "platform/window/screen/present.h"
#include "platform/window/screen/window.h"
#include "platform/window/sound/mixer.h"

namespace Platform {

class WindowBackend final : public Backend {
  public:
    WindowBackend();
    ~WindowBackend() override;

    int32_t OpenWindow(const std::string& caption) override;
    void HideWindow() override;
    void ChangeWindowed(bool windowed) override;
    void ChangeScaling(Scaling scaling) override;
    void ChangeMouseMode(MouseMode mode) override;
    void ChangeWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                              int32_t y) override;
    void ShowDisplay(int32_t width, int32_t height) override;
    void HideDisplay() override;
    bool RepaintScreen() override;
    void PresentIfPrimary(DirectDrawSurface7& surface, const char* operation,
                          bool throwOnFail) override;
    void FinishVisibleDrawing(const char* operation) override;
    void ShowFlippedFrame(DirectDrawSurface7& front) override;
    void ForgetPrimary(const DirectDrawSurface7& surface) override;
    void TakeEvents() override;
    void AwaitEvent() override;
    bool ReadPlayerMouse(DIMOUSESTATE& state, bool& closing) override;
    void HandRead(DIMOUSESTATE& read, bool fromPlayer) override;
    void MouseAcquired() override;
    void UseBoardPlace(const BoardPlace& board) override { events_.UseBoardPlace(board); }
    bool PlaySound(const char* gameFileName) override;
    void ShowErrorBox(const std::string& message) override;
    bool DisplayLost() const override { return window_.ConnectionLost(); }
    PlayerDevice* Player() override { return &events_; }
    void FollowNotice(const std::string& text, uint32_t lasting) override;
    void EndNotice(const std::string& text) override;
    void ChangeKept(const std::function<void(Settings&)>& change) override;
    void ChangeSoundLevel(const SoundLevel& level) override;
    SoundLevel SoundLevelNow() const override;
    void KeepSettings(const std::string& path, const Settings& kept) override;
    Settings KeptSettings() const override;

    // A clock in place of the system's (the tests' own); it must outlive the back end's use of it.
    void UseClock(Clock& clock);
    // What the window back end's tests look at (platform/testing/).
    GameWindow& Window() { return window_; }
    const Screen& TheScreen() const { return screen_; }
    Pacing& ThePacing() { return pacing_; }
    Events& TheEvents() { return events_; }

  private:
    // Every pending window event taken in, then what they asked of the screen done.
    void PumpEvents();
    // DisplayLost raised once the display went away: the game ends then.
    void ThrowIfDisplayLost() const;
    // Switches between full screen and a window when Alt+Enter asked, and repaints after window
    // events; runs after every intake of events.
    void AfterEvents();
    // Full screen or a window as window_.windowed says, noted as made now: what the window
    // manager does to it for a moment after is no change of the player's.
    void ApplyMode();
    // The player's changes of the window, noted.
    void TakeChanges(const ScreenRequests& asked);
    // The pointer looked for again when the picture's place on the desktop has changed since the
    // last look, or a look is due.
    void FollowPointer();

    SystemClock systemClock_;
    Pacing pacing_;
    // Declared before what shows in it, so that it goes after them.
    GameWindow window_;
    Screen screen_;
    Events events_;
    Mixer mixer_;
    SettingsFile settings_;
    uint32_t appliedAt_ = 0;
    // The picture's place on the desktop when the pointer was last looked for.
    Letterbox followedBox_;
    SDL_Point followedPlace_{};
    bool followPending_ = false;
};

}  // namespace Platform
