// SPDX-License-Identifier: MIT
// window_backend.h -- the window back end: an SDL window and its screen, its events, SDL2_mixer's
// sound; the one owner of all their state, made by the program (Platform::MakeWindowBackend) and
// gone with its session
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/common/clock.h"
#include "platform/common/files/kept.h"
#include "platform/window/input/events.h"
#include "platform/window/pads.h"
#include "platform/window/screen/notice.h"
#include "platform/window/screen/pacing.h"
#include "platform/window/screen/screen.h"
#include "platform/window/screen/window.h"
#include "platform/window/sound/mixer.h"

namespace Platform {

// Its screen, its events (the mouse device), its mixer and its window are handed to the session,
// which calls them directly; what needs them together is done here.
class WindowBackend final : public Backend {
  public:
    WindowBackend();
    ~WindowBackend() override;

    BackendDevices Devices() override { return {&screen, &mixer, &events, &window, &events}; }

    int32_t CreateGameWindow(const std::string& caption) override;
    void SetWindowed(bool windowed) override;
    void SetDisplayMode(int32_t width, int32_t height) override;
    void RestoreDisplayMode() override;
    void DoEvents() override;
    void WaitForEvent() override;
    bool GetDeviceStateMouse(DIMOUSESTATE& state, bool& closing) override;
    void Acquire() override;
    void ShowNotice(const std::string& text, uint32_t lasting) override;
    void HideNotice(const std::string& text) override;
    void KeepSettings(const std::string& path, const Settings& kept) override;
    Settings KeptSettings() const override { return settings.Kept(); }
    void ChangeKeptSettings(const std::function<void(Settings&)>& change) override;
    void ShowErrorBox(const std::string& message) override;
    bool DisplayLost() const override { return window.ConnectionLost(); }

    // A clock in place of the system's (the tests' own); it must outlive the back end's use of it.
    void UseClock(Clock& clock);

    // The objects the back end holds, each handed to those that need it; the window back end's
    // tests (platform/testing/) look at them too.
    SystemClock systemClock;
    Pacing pacing;
    // Declared before what shows in it, so that it goes after them.
    GameWindow window;
    // After the window, before the events that open pads: SDL's layer stops once they are closed.
    Pads pads;
    Notice notice;
    Screen screen;
    Events events;
    Mixer mixer;
    SettingsFile settings;

  private:
    // Every pending window event taken in, then what they asked of the screen done.
    void PumpEvents();
    // DisplayLost raised once the display went away: the game ends then.
    void ThrowIfDisplayLost() const;
    // Switches between full screen and a window when Alt+Enter asked, and repaints after window
    // events; runs after every intake of events.
    void AfterEvents();
    // Full screen or a window as window.windowed says, noted as made now: what the window
    // manager does to it for a moment after is no change of the player's.
    void ApplyMode();
    // The player's changes of the window, noted.
    void TakeChanges(const ScreenRequests& asked);
    // The pointer looked for again when the picture's place on the desktop has changed since the
    // last look, or a look is due.
    void FollowPointer();

    uint32_t appliedAt_ = 0;
    // The picture's place on the desktop when the pointer was last looked for.
    Letterbox followedBox_;
    SDL_Point followedPlace_{};
    bool followPending_ = false;
};

}  // namespace Platform
