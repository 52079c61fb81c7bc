// SPDX-License-Identifier: MIT
// commands.h -- what the player's keys and gamepad buttons ask of the game, and the question
// Escape asks before the game ends
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Platform {

enum class Command {
    None,
    Left,
    Right,
    Up,
    Down,
    Click,       // the left button
    FullScreen,  // between full screen and a window
    Mute,        // the sound off and on
    SoundOff,    // the keyboard's mute key
    Quieter,
    Louder,
    End,      // Escape: asks first, and quits when asked again
    NewGame,  // ends the game as the right button does; after the banners, another game
    Quit,     // as closing the window does
    Help,     // the help card
};

// A key pressed with the modifiers held: Alt+Enter switches the screen, never clicks.
Command KeyCommand(SDL_Keycode key, uint16_t modifiers);
// Shift, Ctrl, Alt and the like alone: held for another key, they close no help card.
bool IsModifierKey(SDL_Keycode key);
// A gamepad button (SDL_GameControllerButton).
Command PadCommand(int32_t button);

// The left stick, as a direction held: nothing within its middle. An axis value is -32768..32767.
Command StickCommand(int32_t x, int32_t y);
// How long a direction is held before it repeats, and how often it then does.
inline constexpr uint32_t StickFirstRepeatMs = 400;
inline constexpr uint32_t StickRepeatMs = 150;

// The question before the game ends: the first ask shows it, a second within its time ends
// the game. Times are the event clock's milliseconds.
inline constexpr uint32_t EndQuestionMs = 2000;
class EndQuestion {
  public:
    // True when this ask ends the game.
    bool Ask(uint32_t now);

  private:
    bool asked_ = false;
    uint32_t since_ = 0;
};

}  // namespace Platform
