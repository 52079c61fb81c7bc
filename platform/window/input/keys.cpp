// SPDX-License-Identifier: MIT
// keys.cpp -- keys and pad buttons looked up in the bindings, done on the mouse and handed on
#include "platform/window/input/keys.h"

#include <string_view>

namespace Platform {

namespace {

// Far more than a game that takes its commands every frame leaves: one that does not (a test)
// keeps the latest.
constexpr size_t CommandsKept = 256;

}  // namespace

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

bool Keys::ClosesCard(bool down, bool repeat) {
    if (!notice_.CardOpen()) return false;
    if (down && !repeat) {
        notice_.CloseCard();
        requests_.repaint = true;
        swallowText_ = true;
    }
    return true;
}

void Keys::Act(Command command, bool down, bool repeat, uint32_t timestamp) {
    if (down && command != Command::Nothing) {
        if (commands_.size() == CommandsKept) commands_.pop_front();
        commands_.push_back(PlayerCommand{command, timestamp, repeat});
    }
    switch (command) {
        case Command::NewGame:
            if (!pressButtons_ || repeat) return;
            mouse_.Press(1, down, timestamp);
            keyHoldsRight_ = down;
            return;
        case Command::Click:
            // A key held since before the buttons stopped is let go of without a click.
            if (!pressButtons_) {
                if (!down) mouse_.LetGo(0);
            } else if (!repeat) {
                mouse_.Press(0, down, timestamp);
            }
            return;
        case Command::Left:
            if (down) mouse_.Take(Step::Left);
            return;
        case Command::Right:
            if (down) mouse_.Take(Step::Right);
            return;
        case Command::Up:
            if (down) mouse_.Take(Step::Up);
            return;
        case Command::Down:
            if (down) mouse_.Take(Step::Down);
            return;
        default:
            return;
    }
}

void Keys::Key(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    if (!down) swallowText_ = false;
    if (down && !IsModifierKey(key.keysym.sym) && ClosesCard(true, key.repeat != 0)) return;
    if (down) swallowText_ = false;
    Act(bindings_.ForKey(key.keysym.sym, key.keysym.mod), down, key.repeat != 0, key.timestamp);
}

void Keys::Text(const SDL_TextInputEvent& text) {
    // The card's key brings none.
    if (!swallowText_ && std::string_view(text.text) == "?")
        Act(bindings_.ForKey(SDLK_QUESTION, KMOD_NONE), true, false, text.timestamp);
    swallowText_ = false;
}

void Keys::PadButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    if (ClosesCard(down, false)) return;
    Act(bindings_.ForPadButton(button.button), down, false, button.timestamp);
}

bool Keys::TakeCommand(PlayerCommand& command) {
    if (commands_.empty()) return false;
    command = commands_.front();
    commands_.pop_front();
    return true;
}

// A right button that a key or the pad holds since it ended the game is let go of: it does not
// leave.
void Keys::PressButtons(bool press) {
    pressButtons_ = press;
    if (!press && keyHoldsRight_) {
        mouse_.Release(1);
        keyHoldsRight_ = false;
    }
}

}  // namespace Platform
