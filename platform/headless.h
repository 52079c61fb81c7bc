// SPDX-License-Identifier: MIT
// headless.h -- the headless back end: the game's surfaces in memory, no window, the mouse only the
// scripted reads (PlayMouseReads), the sounds recorded by name (the library pelloran_headless,
// which pelloran-replay and the tests make their session with)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/backend.h"

namespace Platform {

// Surfaces in memory, no window: a flip only swaps, the mouse is the script alone, a sound
// is its name recorded.
class HeadlessBackend final : public Backend {
  public:
    int32_t OpenWindow(const std::string& caption) override;
    void HideWindow() override {}
    void ChangeWindowed(bool) override {}
    void ChangeScaling(Scaling) override {}
    void ChangeMouseMode(MouseMode) override {}
    void ChangeWindowGeometry(int32_t, int32_t, bool, int32_t, int32_t) override {}
    void ShowDisplay(int32_t, int32_t) override {}
    void HideDisplay() override {}
    bool RepaintScreen() override { return true; }
    void PresentIfPrimary(DirectDrawSurface7&, const char*, bool) override {}
    void FinishVisibleDrawing(const char*) override {}
    void ShowFlippedFrame(DirectDrawSurface7&) override {}
    void ForgetPrimary(const DirectDrawSurface7&) override {}
    void TakeEvents() override {}
    void AwaitEvent() override {}
    bool ReadPlayerMouse(DIMOUSESTATE& state, bool& closing) override;
    void HandRead(DIMOUSESTATE&, bool) override {}
    void MouseAcquired() override {}
    void UseBoardPlace(const BoardPlace&) override {}
    bool PlaySound(const char* gameFileName) override;
    void ShowErrorBox(const std::string&) override {}
    void FollowNotice(const std::string& text, uint32_t) override { notices.push_back(text); }
    void EndNotice(const std::string&) override {}
    void ChangeKept(const std::function<void(Settings&)>& change) override { change(kept_); }
    void ChangeSoundLevel(const SoundLevel& level) override { level_ = level; }
    SoundLevel SoundLevelNow() const override { return level_; }
    // Nothing changes in play without a player: the settings are only held.
    void KeepSettings(const std::string&, const Settings& kept) override { kept_ = kept; }
    Settings KeptSettings() const override { return kept_; }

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
