// SPDX-License-Identifier: MIT
// bindings.cpp -- the keys and pad buttons bound to the player's commands, by SDL's names
#include "platform/common/bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Platform {

namespace {

// Cuts spaces and tabs at the two ends only, so a name with a space inside, such as "Keypad
// Enter", stays whole.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    // Both ends are included, hence the + 1: for " a b " first is 1 and last is 3, which gives 3
    // characters.
    return std::string(text.substr(first, last - first + 1));
}

// The list's names, apart by commas; nothing for an empty list.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    // Without this test a blank list would come out as one empty name instead of none.
    if (Trimmed(list).empty()) return names;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // At the last name comma is npos, and the oversized count makes substr stop at the end of
        // the list. An empty place counts as a name: "a,,b" gives "a", "" and "b".
        names.push_back(Trimmed(std::string_view(list).substr(start, comma - start)));
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

// "Ctrl+" and the like at the front of a name, any case.
bool TakePrefix(std::string& name, std::string_view prefix) {
    // A name that is nothing but the prefix is left alone, so some key name always remains; the
    // test also keeps name[i] below within bounds. The prefix must be given in lower case, as only
    // the name's letters are lowered.
    if (name.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    name = name.substr(prefix.size());
    return true;
}

// SDL has separate bits for the left and right key of each kind, and either one sets our single
// bit. Other modifiers, such as Caps Lock, are dropped and so can't upset a match.
uint16_t Held(uint16_t modifiers) {
    return ((modifiers & KMOD_CTRL) ? WithCtrl : 0) | ((modifiers & KMOD_ALT) ? WithAlt : 0) |
           ((modifiers & KMOD_SHIFT) ? WithShift : 0);
}

// How many modifiers a binding names, 0 to 3; ForKey ranks matching rows by it.
int32_t Count(uint16_t with) {
    return ((with & WithCtrl) != 0) + ((with & WithAlt) != 0) + ((with & WithShift) != 0);
}

}  // namespace

bool KeyNamed(const std::string& name, int32_t& key, uint16_t& with) {
    std::string rest = name;
    with = 0;
    // Goes round until a pass takes no prefix, so the order doesn't matter: "Shift+Ctrl+Q" loses
    // "Shift+" in the first pass and "Ctrl+" in the second, and the third ends the loop with "Q".
    for (bool more = true; more;) {
        more = false;
        if (TakePrefix(rest, "ctrl+")) with |= WithCtrl, more = true;
        if (TakePrefix(rest, "alt+")) with |= WithAlt, more = true;
        if (TakePrefix(rest, "shift+")) with |= WithShift, more = true;
    }
    // The settings file writes its lists apart by commas.
    const bool comma = rest == "Comma" || rest == "comma";
    key = SDL_GetKeyFromName(comma ? "," : rest.c_str());
    return key != SDLK_UNKNOWN;
}

bool PadButtonNamed(const std::string& name, int32_t& button) {
    button = SDL_GameControllerGetButtonFromString(name.c_str());
    return button != SDL_CONTROLLER_BUTTON_INVALID;
}

// Appends to keys without clearing it. On failure the names before the wrong one have already been
// added, so the caller has to discard the list. The commands are left at Nothing for the caller to
// fill in.
bool KeysNamed(const std::string& list, std::vector<KeyBinding>& keys, std::string& wrong) {
    for (const std::string& name : Names(list)) {
        KeyBinding binding;
        if (!KeyNamed(name, binding.key, binding.with)) {
            wrong = name;
            return false;
        }
        keys.push_back(binding);
    }
    return true;
}

bool PadButtonsNamed(const std::string& list, std::vector<PadBinding>& buttons,
                     std::string& wrong) {
    for (const std::string& name : Names(list)) {
        PadBinding binding;
        if (!PadButtonNamed(name, binding.button)) {
            wrong = name;
            return false;
        }
        buttons.push_back(binding);
    }
    return true;
}

// The match is exact, case included. The pointer leads into the table itself, so the caller
// doesn't own it.
const Binding* BindingNamed(const std::string& name) {
    for (const Binding& row : DefaultBindings)
        if (name == row.name) return &row;
    return nullptr;
}

Bindings::Bindings(const std::vector<Rebinding>& changes) {
    std::string wrong;
    for (const Binding& row : DefaultBindings) {
        std::vector<KeyBinding> keys;
        std::vector<PadBinding> buttons;
        // The game's own names are SDL's: a test of the table holds each to it.
        (void)KeysNamed(row.keys, keys, wrong);
        (void)PadButtonsNamed(row.pad, buttons, wrong);
        for (KeyBinding& k : keys) k.command = row.command;
        for (PadBinding& b : buttons) b.command = row.command;
        keys_.insert(keys_.end(), keys.begin(), keys.end());
        pad_.insert(pad_.end(), buttons.begin(), buttons.end());
    }
    // The changes apply in order, so where two of them claim the same button or key, the later one
    // has it.
    for (const Rebinding& change : changes) {
        if (change.pad) {
            std::vector<PadBinding> buttons;
            // A line with a wrong name is passed over before anything is erased, so its command
            // keeps the buttons it had.
            if (!PadButtonsNamed(change.names, buttons, wrong)) continue;
            // Removes the command's old buttons and takes the new ones away from other commands.
            // An empty list therefore leaves the command with no button at all.
            std::erase_if(pad_, [&](const PadBinding& b) {
                return b.command == change.command ||
                       std::any_of(buttons.begin(), buttons.end(),
                                   [&](const PadBinding& n) { return n.button == b.button; });
            });
            for (PadBinding& b : buttons) b.command = change.command;
            pad_.insert(pad_.end(), buttons.begin(), buttons.end());
        } else {
            std::vector<KeyBinding> keys;
            if (!KeysNamed(change.names, keys, wrong)) continue;
            // A key counts as the same only when its modifiers are equal too: binding "Q" anew
            // leaves another command's "Ctrl+Q" in place.
            std::erase_if(keys_, [&](const KeyBinding& k) {
                return k.command == change.command ||
                       std::any_of(keys.begin(), keys.end(), [&](const KeyBinding& n) {
                           return n.key == k.key && n.with == k.with;
                       });
            });
            for (KeyBinding& k : keys) k.command = change.command;
            keys_.insert(keys_.end(), keys.begin(), keys.end());
        }
    }
}

Command Bindings::ForKey(int32_t key, uint16_t modifiers) const {
    const uint16_t held = Held(modifiers);
    const KeyBinding* best = nullptr;
    for (const KeyBinding& k : keys_) {
        // Every modifier the row names must be held, while extra ones do no harm: a plain "Q" row
        // still matches when Shift is down.
        if (k.key != key || (k.with & held) != k.with) continue;
        // With Ctrl and Shift held, "Ctrl+Q" (one modifier) beats "Q" (none). Between equals the
        // earlier row stays, because the comparison is strict.
        if (!best || Count(k.with) > Count(best->with)) best = &k;
    }
    return best ? best->command : Command::Nothing;
}

Command Bindings::ForPadButton(int32_t button) const {
    for (const PadBinding& b : pad_)
        if (b.button == button) return b.command;
    return Command::Nothing;
}

}  // namespace Platform
