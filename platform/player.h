// SPDX-License-Identifier: MIT
// player.h -- the player's commands and the table of keys and pad buttons bound to them, which
// the settings file's key.NAME and pad.NAME lines change; the one channel the game takes them from
#pragma once

#include <cstdint>
#include <string>

// What the player's keys and gamepad buttons ask for. The directions and Click move the hot spot
// and press the mouse's left button, and NewGame holds its right button, on the mouse device
// itself (while keys press buttons); every command is also handed to the game, which decides
// what the others mean.
enum class Command {
    Nothing,  // a key the game leaves to the desktop (X11 takes the name None)
    Left,
    Right,
    Up,
    Down,
    Click,       // the left button; after the banners: another game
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

// One row of the table: a command, its name in the settings file (key.NAME=, pad.NAME=) and the
// keys and pad buttons bound to it unless the file says otherwise. Keys are SDL's names (as
// SDL_GetKeyName gives them; the comma key is "Comma"), each with Ctrl+, Alt+ or Shift+ in front
// when those are to be held, apart by commas; a key pressed with more modifiers held than its row
// names still counts, the row that names the most of them winning. Pad buttons are SDL's names
// for them (a, b, x, y, back, start, dpleft, ...).
struct Binding {
    Command command;
    const char* name;
    const char* keys;
    const char* pad;
};

// The keys bound to none are the desktop's own (Alt with a letter types another one on many
// keyboards, AltGr is Ctrl+Alt on some; Alt+F2 asks the desktop to run a program).
inline constexpr Binding DefaultBindings[] = {
    {Command::Left, "left", "Left, Keypad 4", "dpleft"},
    {Command::Right, "right", "Right, Keypad 6", "dpright"},
    {Command::Up, "up", "Up, Keypad 8", "dpup"},
    {Command::Down, "down", "Down, Keypad 2", "dpdown"},
    {Command::Click, "click", "Return, Keypad Enter, Space", "a"},
    {Command::FullScreen, "fullscreen", "Alt+Return, Alt+Keypad Enter, F11", "start"},
    {Command::Mute, "mute", "M", ""},
    // SDL names the keyboard's mute key either way, by the keyboard and the window system.
    {Command::SoundOff, "soundoff", "AudioMute, Mute", ""},
    {Command::Quieter, "quieter", "-, Keypad -, VolumeDown", ""},
    // Plus is Shift and = on most keyboards.
    {Command::Louder, "louder", "+, =, Keypad +, VolumeUp", ""},
    {Command::End, "end", "Escape", "back"},
    // As in most small desktop games: N or F2 a new game (here: this one ends first), Ctrl+Q or
    // Ctrl+W quits, F1 the help ('?' also comes as text).
    {Command::NewGame, "newgame", "N, F2", "y"},
    {Command::Quit, "quit", "Ctrl+Q, Ctrl+W", ""},
    {Command::Help, "help", "F1, ?", ""},
    {Command::Nothing, "none", "Alt+M, Alt+N, Alt+F2, Ctrl+Alt+Q, Ctrl+Alt+W", ""},
};

// One command from a key, a pad button, the stick or the page's own buttons, when it was given
// (the event clock's milliseconds) and whether it is a held key's repeat.
struct PlayerCommand {
    Command command = Command::Nothing;
    uint32_t at = 0;
    bool repeat = false;
};

// The next command the player gave, oldest first; false when none is left. Every key press and
// pad button comes here, the window back end's alone (the headless one has no player).
bool TakePlayerCommand(PlayerCommand& command);
// While false (the game waits at its end), the keys and pad buttons that click or end the game
// press no mouse button and only come as commands; a right button a key holds is let go of.
void KeysPressButtons(bool press);
// As the window's close button does: every later read of the mouse shows the right button.
void CloseGameWindow();
// Between full screen and a window, as Alt+Enter asks, the choice kept in the settings.
void SwitchFullScreen();
// A notice over the picture at once, in place of the one showing (ShowNotice waits its turn).
void ShowNoticeNow(const std::string& text, uint32_t lasting);
// A card over the picture (its lines apart by '\n') until any key, button or tap closes it,
// which then does nothing else.
void ShowCard(const std::string& text);
