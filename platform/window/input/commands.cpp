// SPDX-License-Identifier: MIT
// commands.cpp -- the player's keys and gamepad buttons as the game's commands; Escape's question
#include "platform/window/input/commands.h"

#include <cstdlib>

namespace Platform {

namespace {

// A third of the stick's travel: a stick at rest never reads as held.
constexpr int32_t StickDeadZone = 32768 / 3;

}  // namespace

Command KeyCommand(SDL_Keycode key, uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    switch (key) {
        case SDLK_LEFT:
        case SDLK_KP_4:
            return Command::Left;
        case SDLK_RIGHT:
        case SDLK_KP_6:
            return Command::Right;
        case SDLK_UP:
        case SDLK_KP_8:
            return Command::Up;
        case SDLK_DOWN:
        case SDLK_KP_2:
            return Command::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt ? Command::FullScreen : Command::Click;
        case SDLK_SPACE:
            return Command::Click;
        case SDLK_F11:
            return Command::FullScreen;
        case SDLK_m:
            return alt ? Command::None : Command::Mute;
        // SDL names the keyboard's mute key either way, by the keyboard and the window system.
        case SDLK_AUDIOMUTE:
        case SDLK_MUTE:
            return Command::SoundOff;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
        case SDLK_VOLUMEDOWN:
            return Command::Quieter;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // plus is shift and this key on most keyboards
        case SDLK_KP_PLUS:
        case SDLK_VOLUMEUP:
            return Command::Louder;
        case SDLK_ESCAPE:
            return Command::End;
        // As in most small desktop games: N or F2 a new game (here: this one ends first),
        // Ctrl+Q or Ctrl+W quits, F1 the help; '?' comes as text on most keyboards.
        case SDLK_n:
        case SDLK_F2:
            return alt ? Command::None : Command::NewGame;
        case SDLK_q:
        case SDLK_w:
            return ctrl && !alt ? Command::Quit : Command::None;
        case SDLK_F1:
        case SDLK_QUESTION:
            return Command::Help;
        default:
            return Command::None;
    }
}

bool IsModifierKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
            return true;
        default:
            return false;
    }
}

Command PadCommand(int32_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Command::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Command::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Command::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Command::Down;
        case SDL_CONTROLLER_BUTTON_A:
            return Command::Click;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Command::End;
        case SDL_CONTROLLER_BUTTON_Y:
            return Command::NewGame;
        case SDL_CONTROLLER_BUTTON_START:
            return Command::FullScreen;
        default:
            return Command::None;
    }
}

Command StickCommand(int32_t x, int32_t y) {
    // The dead zone is a square, each axis tested against 10922: (10921, 10921) is None, (10922,
    // 0) is Right.
    if (std::abs(x) < StickDeadZone && std::abs(y) < StickDeadZone) return Command::None;
    // The longer axis wins and a tie goes sideways, so a diagonal gives one direction: (-20000,
    // 20000) is Left. SDL's y grows downward, hence negative is Up.
    if (std::abs(x) >= std::abs(y)) return x < 0 ? Command::Left : Command::Right;
    return y < 0 ? Command::Up : Command::Down;
}

bool EndQuestion::Ask(uint32_t now) {
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms. Without asked_, a first ask in the clock's first two seconds would end the game, as
    // since_ starts at 0.
    if (asked_ && now - since_ < EndQuestionMs) return true;
    // A late ask counts as a new first one: asks at 1000, 3500 and 5000 give false, false, true.
    asked_ = true;
    since_ = now;
    return false;
}

}  // namespace Platform
