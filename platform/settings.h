// SPDX-License-Identifier: MIT
// settings.h -- the player's settings kept between runs: the screen, the window's size and place,
// the scale, the mouse, the sound; read at start and written whenever one changes in play
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/player.h"
#include "platform/sound.h"
#include "platform/system.h"

// A key.NAME or pad.NAME line: the keys (or pad buttons) bound to one command in place of the
// game's own (platform/player.h), as the player wrote them.
struct Rebinding {
    Command command = Command::Nothing;
    bool pad = false;
    std::string names;
    bool operator==(const Rebinding&) const = default;
};

struct Settings {
    bool windowed = false;
    // The window's inside, as the player left it; 0 x 0: the game's own choice.
    int32_t windowWidth = 0, windowHeight = 0;
    bool placed = false;  // the window's place is known (not every desktop tells it)
    int32_t windowX = 0, windowY = 0;
    bool maximised = false;  // the window filled the desktop's usable area when it was left
    Scaling scaling = Scaling::Fit;
    MouseMode mouse = MouseMode::Desktop;
    SoundLevel sound;
    // The player has made a move in some game: a newcomer's greeting is not shown again.
    bool played = false;
    // The file's key.NAME and pad.NAME lines in their order, one a command and kind.
    std::vector<Rebinding> bindings;
    bool operator==(const Settings&) const = default;
};

// The file's text, one key=value a line, blank lines and lines starting with # skipped:
//   screen=fullscreen | window     window=WIDTHxHEIGHT     place=X,Y
//   scale=fit | whole              mouse=desktop | relative
//   volume=0..100                  sound=on | off
//   maximised=yes | no (written only when yes)
//   played=yes | no (written only when yes)
//   key.NAME=KEY, KEY, ...         pad.NAME=BUTTON, ...
// where NAME is a command's name in the table of keys (platform/player.h: key.click=Space,
// Keypad 5 binds those two keys to the click, and only those; an empty list binds none), and a
// key so bound does nothing else.
// Every line that is not one of these adds "FILE:LINE: 'the line': what is wrong" to warnings
// and is left out; the other lines still count. The file's name and the line are quoted as
// ShownText shows outside text, the line cut at QuotedLineLimit bytes.
Settings ParseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& warnings);
std::string FormatSettings(const Settings& settings);

// The settings in path: the defaults where the file is missing; a file that cannot be read, or
// a bad line, is one warning on stderr each (naming the file, the line and what is wrong). A
// file past 64 KiB, far more than any real one, is read up to its last whole line within that,
// and one more warning says the rest is ignored.
Settings ReadSettings(const std::string& path);
// From now on the platform writes the settings to path (replaced whole, durably) whenever the
// player changes one in play; kept holds what the file says, so that the options of this run
// alone are never written. Each write makes the player's changes again on what the file holds
// then (another game may have changed it), and a file that gives warnings is first copied
// beside it as pelloran.conf.damaged. A file that cannot be written is said once, and the game
// plays on.
void KeepSettings(const std::string& path, const Settings& kept);
// What is kept now.
Settings KeptSettings();
// A change the game itself makes to the kept settings (not one of the player's keys): written
// at once, as the player's changes are, when the settings are kept.
void ChangeKeptSettings(const std::function<void(Settings&)>& change);
