// SPDX-License-Identifier: MIT
// bindings.h -- the table of keys and pad buttons bound to the player's commands, made from the
// game's own rows (platform/player.h) and the settings file's, and the names it is written in
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/player.h"
#include "platform/settings.h"

namespace Platform {

// The modifiers a key's binding names: held with it, and any others too.
inline constexpr uint16_t WithCtrl = 1, WithAlt = 2, WithShift = 4;

struct KeyBinding {
    int32_t key = 0;  // an SDL_Keycode
    uint16_t with = 0;
    Command command = Command::Nothing;
};
struct PadBinding {
    int32_t button = 0;  // an SDL_GameControllerButton
    Command command = Command::Nothing;
};

// One name of a key ("Ctrl+Q", "Keypad Enter", "Comma") or a pad button ("a", "dpleft"); false
// when SDL knows no such key or button.
bool KeyNamed(const std::string& name, int32_t& key, uint16_t& with);
bool PadButtonNamed(const std::string& name, int32_t& button);
// A list of names apart by commas (an empty list binds nothing): false, with the name that is
// wrong, when one is no key or button.
bool KeysNamed(const std::string& list, std::vector<KeyBinding>& keys, std::string& wrong);
bool PadButtonsNamed(const std::string& list, std::vector<PadBinding>& buttons, std::string& wrong);
// The row of the table a settings name (key.NAME, pad.NAME) gives; nullptr for none.
const Binding* BindingNamed(const std::string& name);

class Bindings {
  public:
    // The game's own rows, each of the file's lines then taking the place of its command's keys
    // (or pad buttons), and of whatever else those keys were bound to.
    explicit Bindings(const std::vector<Rebinding>& changes = {});
    // A key pressed with the modifiers held (SDL_Keymod): the command of the row that names the
    // most of them, all held.
    Command ForKey(int32_t key, uint16_t modifiers) const;
    Command ForPadButton(int32_t button) const;

  private:
    std::vector<KeyBinding> keys_;
    std::vector<PadBinding> pad_;
};

}  // namespace Platform
