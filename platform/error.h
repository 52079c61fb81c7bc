// SPDX-License-Identifier: MIT
// error.h -- the game's one run-time error, the end of the process, and the fatal report
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/edge.h"  // PelloranError and ProcessEnd: the model's, one of each in the game

// The display went away under the game (its X server killed, say): raised from then on by the
// window back end's events and frames, the loss already said in the game's words. What the game
// does then shows nothing (DisplayWasLost).
class DisplayLost : public PelloranError {
  public:
    using PelloranError::PelloranError;
};
// Whether the running session's display went away.
bool DisplayWasLost();

// Thrown by the headless mouse when its scripted reads run out: the run is over.
struct ReadsExhausted {};

// Ends the process with the given status (by throwing ProcessEnd).
[[noreturn]] void EndProcess(int status);

// What a message quotes of outside text (a line of a file, a name from the command line): every
// byte a terminal could take for a command or that is no UTF-8 character (controls, DEL, the C1
// controls, stray bytes) and the backslash become \xNN, so that the message can neither move the
// cursor nor retitle the terminal, and a NUL cannot end it early. A text longer than limit bytes
// is cut at a character's end and ends in "...".
std::string ShownText(std::string_view text, size_t limit = std::string_view::npos);
// How long a quoted line or word of a player's file may be in a message.
inline constexpr size_t QuotedLineLimit = 80;

// "pelloran: <message>" on stderr, nothing else: a failed spawn's message, whose red lines
// stand for it on the screen (a box would cover them), and every other message of ours. The
// first word is the program's name, once, as command-line tools have it. Whatever a terminal
// could take for a command is shown as \xNN there too, in case a name was not quoted as above.
void ReportError(const std::string& message);
// The name that starts every message: "pelloran" unless the program is another
// ("pelloran-replay").
void SetProgramName(const std::string& name);

// The one place that reports an uncaught error: "pelloran: <message>" on stderr,
// an SDL message box when a display is up. Does not exit; the caller returns 1.
void ReportFatalError(const std::string& message);
