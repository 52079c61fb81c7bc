// SPDX-License-Identifier: MIT
// events.h -- the window's events taken in (window back end), each handed to the part whose job
// it is: the mouse, the keys and pad buttons, the pads, touch, the window's own; and the
// player's commands handed to the game
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/common/bindings.h"
#include "platform/common/clock.h"
#include "platform/dinput.h"
#include "platform/system.h"
#include "platform/window/input/gamepads.h"
#include "platform/window/input/keys.h"
#include "platform/window/input/mouse.h"
#include "platform/window/input/screen_requests.h"
#include "platform/window/input/touch.h"
#include "platform/window/screen/notice.h"
#include "platform/window/screen/screen.h"

namespace Platform {

// The session's mouse device and player device, too: the mouse's mode, the board, the reads
// handed to the game and the player's commands come here straight from the game's calls.
class Events final : public MouseDevice, public PlayerDevice {
  public:
    Events(Clock& clock, const Screen& screen, Notice& notice)
        : clock_(&clock),
          screen_(screen),
          notice_(notice),
          keys_(mouse_, notice, requests_),
          touch_(mouse_) {}
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    void UseClock(Clock& clock) { clock_ = &clock; }
    // The settings file's bindings of keys and pad buttons in place of the game's own.
    void UseBindings(const Bindings& bindings) { keys_.UseBindings(bindings); }

    // One window event: motion, buttons, wheel, quit, keys, pads, fingers, the window's own.
    void Handle(const SDL_Event& event);
    // Every event in SDL's queue.
    void TakePending();
    void UpdatePads() { pads_.Update(Milliseconds()); }
    // Every gamepad opened closed, before SDL's game-controller layer stops.
    void ClosePads() { pads_.Close(); }
    // The read of the mouse since the previous one (see DirectInputDevice8::GetDeviceStateMouse).
    DIMOUSESTATE TakeRead() {
        return mouse_.TakeRead(Milliseconds(), screen_.FlipsBegun(), screen_.FlipBeganAt());
    }
    void Awaited() { mouse_.Awaited(); }
    bool Closing() const { return mouse_.Closing(); }
    ScreenRequests TakeScreenRequests();
    // Milliseconds, as SDL stamps events, on the clock handed in.
    uint32_t Milliseconds() { return clock_->EventMilliseconds(); }

    // The desktop's pointer or raw relative motion, before the display is up.
    void SetMouseMode(MouseMode mode) override { mouse_.ChangeMouseMode(mode); }
    MouseMode Mode() const { return mouse_.Mode(); }
    void Acquire() { mouse_.Acquired(); }
    void PictureShown() { mouse_.PictureShown(); }
    void FollowPointer(SDL_Window* window) {
        mouse_.FollowPointer(window, screen_.ShownLetterbox());
    }
    void HandRead(DIMOUSESTATE& read, bool fromPlayer) override { mouse_.Hand(read, fromPlayer); }
    void SetBoardPlace(const BoardPlace& board) override { mouse_.UseBoardPlace(board); }

    // The player's hands as the game asks of them (platform/player.h).
    bool TakePlayerCommand(PlayerCommand& command) override { return keys_.TakeCommand(command); }
    void KeysPressButtons(bool press) override;
    void CloseGameWindow() override;
    void SwitchFullScreen() override { requests_.switchWindowed = true; }
    void ShowNoticeNow(const std::string& text, uint32_t lasting) override;
    void ShowCard(const std::string& text) override;

  private:
    void Finger(const SDL_TouchFingerEvent& finger);
    // The page's own buttons (web/index.html): the end of the game, another game.
    void PageAsked(int32_t code, uint32_t timestamp);

    Clock* clock_;
    const Screen& screen_;
    Notice& notice_;
    ScreenRequests requests_;
    Mouse mouse_;
    Keys keys_;
    Gamepads pads_;
    Touch touch_;
};

}  // namespace Platform
