// SPDX-License-Identifier: MIT
// status.h -- the game's state as JSON fields, and the status lines a game writes frame by frame
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace MainM {

// The board and the counters as the replay runner's lines and the status lines show them:
// "ball": [81 numbers], "colour": [81 numbers], "ballCount": N, "score": N, "hiScore": N,
// "selected": F, "selectedIndex": N, "moving": F, "cursor": [X, Y], "flickerCounter": N,
// "draws": N (random numbers drawn so far).
std::string StateFields();

// What the game is doing when it shows a frame.
enum class Phase {
    Rest,      // the main loop's frames with no ball on its way
    Rolling,   // a ball travels along its path
    Clearing,  // a group of balls swells and flies off
    Banners,   // the game-over banners slide in
    Click,     // the wait for the closing click (or for the click after a failed spawn)
};
const char* PhaseName(Phase phase);
// The phase of a frame flipped now (the wait for a click says its own).
Phase PhaseNow();
// {"frame": F, "turn": T, "phase": "NAME", StateFields}: F counts the frames flipped since
// start-up, T the turns of the main loop (0 in start-up's frames, and the number the replay
// runner gives the state after that turn).
std::string StatusLine(uint64_t frame, uint64_t turn, Phase phase);

// From now on a status line goes to fileName after every frame flipped, and one more, with
// the last frame's number, when the game starts to wait for a click. Each line reaches the
// file at once, so a test or a tool can follow the game while it plays. An existing file is
// refused unless overwrite. Raises PelloranError when the file is refused or cannot be made;
// a write that fails later ends the lines with a word on stderr. Off, nothing is written or
// worked out. turnsTaken gives the turn of each line (the game's is TurnsTaken of app/main.h).
void ReportStatus(const std::string& fileName, bool overwrite,
                  std::function<uint64_t()> turnsTaken);
// The wait for a click begins: its line, when status lines are on.
void StatusWaitsForClick();
// Ends the status lines (tests).
void StopStatus();

}  // namespace MainM
