// SPDX-License-Identifier: MIT
// headless.h -- the headless back end: the game's surfaces in memory, no window, the mouse only the
// scripted reads (PlayMouseReads), the sounds recorded by name (the library pelloran_headless,
// which pelloran-replay and the tests make their session with)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/settings.h"

namespace Platform {

// Surfaces in memory, no window: a flip only swaps, the mouse is the script alone, a sound
// is its name recorded. It is its own screen, sound device and mouse, each doing nothing.
class HeadlessBackend final : public Backend,
                              public ScreenDevice,
                              public SoundDevice,
                              public MouseDevice,
                              public WindowDevice {
  public:
    BackendDevices Devices() override { return {this, this, this, this}; }

    void PresentIfPrimary(DirectDrawSurface7&, const char*, bool) override {}
    void FinishVisibleDrawing(const char*) override {}
    void Flip(DirectDrawSurface7&) override {}
    void ForgetPrimary(const DirectDrawSurface7&) override {}
    bool Repaint() override { return true; }
    void SetScaling(Scaling) override {}

    bool PlaySound(const char* gameFileName) override;
    void SetSoundLevel(const SoundLevel& level) override { level_ = level; }
    SoundLevel CurrentSoundLevel() const override { return level_; }

    void SetMouseMode(MouseMode) override {}
    void SetBoardPlace(const BoardPlace&) override {}
    void HandRead(DIMOUSESTATE&, bool) override {}

    int32_t CreateGameWindow(const std::string& caption) override;
    void HideGameWindow() override {}
    void SetWindowGeometry(int32_t, int32_t, bool, int32_t, int32_t) override {}
    void SetWindowed(bool) override {}
    void SetDisplayMode(int32_t, int32_t) override {}
    void RestoreDisplayMode() override {}
    void DoEvents() override {}
    void WaitForEvent() override {}
    bool GetDeviceStateMouse(DIMOUSESTATE& state, bool& closing) override;
    void Acquire() override {}
    void ShowNotice(const std::string& text, uint32_t) override { notices.push_back(text); }
    void HideNotice(const std::string&) override {}
    // Nothing changes in play without a player: the settings are only held.
    void KeepSettings(const std::string&, const Settings& kept) override { kept_ = kept; }
    Settings KeptSettings() const override { return kept_; }
    void ChangeKeptSettings(const std::function<void(Settings&)>& change) override {
        change(kept_);
    }
    void ShowErrorBox(const std::string&) override {}

    // Sound file names started, in order (the game's own names), until the owner clears them.
    std::vector<std::string> sounds;
    // The notices the game asked for, in order.
    std::vector<std::string> notices;

  private:
    SoundLevel level_;
    Settings kept_;
};

std::unique_ptr<Backend> MakeHeadlessBackend();

}  // namespace Platform
