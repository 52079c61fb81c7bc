// SPDX-License-Identifier: MIT
// keys.h -- the keys and the pad's buttons (window back end) as the player's commands, by the
// table of bindings: the hot spot's steps and the buttons done on the mouse, every command
// handed to the game in order, and the help card closed by the press that closes it
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/common/bindings.h"
#include "platform/player.h"
#include "platform/window/input/mouse.h"
#include "platform/window/input/screen_requests.h"
#include "platform/window/screen/notice.h"

namespace Platform {

// Shift, Ctrl, Alt and the like alone: held for another key, they close no help card.
bool IsModifierKey(SDL_Keycode key);

class Keys {
  public:
    Keys(Mouse& mouse, Notice& notice, ScreenRequests& requests)
        : mouse_(mouse), notice_(notice), requests_(requests) {}
    void UseBindings(const Bindings& bindings) { bindings_ = bindings; }

    void Key(const SDL_KeyboardEvent& key);
    // '?' is text on most keyboards (Shift and another key): as the '?' key.
    void Text(const SDL_TextInputEvent& text);
    void PadButton(const SDL_ControllerButtonEvent& button);
    // A command from the stick or the page's buttons, as a key's would be.
    void Act(Command command, bool down, bool repeat, uint32_t timestamp);
    // While the help card is open, the press that closes it (a key, a button, a tap) does
    // nothing else; true when it was taken so.
    bool ClosesCard(bool down, bool repeat);

    bool TakeCommand(PlayerCommand& command);
    void PressButtons(bool press);

  private:
    Mouse& mouse_;
    Notice& notice_;
    ScreenRequests& requests_;
    Bindings bindings_;
    std::deque<PlayerCommand> commands_;
    bool pressButtons_ = true;
    bool keyHoldsRight_ = false;  // a key or the pad holds the right button down
    bool swallowText_ = false;    // the key that closed the card may still bring its '?'
};

}  // namespace Platform
