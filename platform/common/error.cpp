// SPDX-License-Identifier: MIT
// error.cpp -- the end of the process, error lines on stderr and the one report of a fatal error
#include "platform/error.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"

namespace {

std::string programName = "pelloran";

// The length of the UTF-8 character that starts text, 0 when none does there (a stray or
// overlong byte, a surrogate, past U+10FFFF, cut short).
size_t CharacterLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // what the byte after the lead may be
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

// The text with each byte a terminal may act on written as \xNN: ASCII controls and DEL, the C1
// controls (U+0080 to U+009F, which some terminals obey), bytes of no character, and the
// backslash when asked, so that a quoted text shows which of its \x were there already. A
// message's own line ends may stay: a box shows them as paragraphs.
std::string Escaped(std::string_view text, bool backslash, size_t limit, bool lineEnds = false) {
    std::string shown;
    size_t at = 0;
    while (at < text.size()) {
        size_t length = CharacterLength(text.substr(at));
        if (at + std::max<size_t>(length, 1) > limit) {
            shown += "...";
            break;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        const bool control =
            (lead < 0x20 && !(lead == '\n' && lineEnds)) || lead == 0x7f ||
            (lead == '\\' && backslash) ||
            (lead == 0xc2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xa0);
        if (length > 0 && !control) {
            shown.append(text, at, length);
            at += length;
            continue;
        }
        for (size_t end = at + std::max<size_t>(length, 1); at < end; ++at) {
            static constexpr char Hex[] = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(text[at]);
            shown += {'\\', 'x', Hex[b >> 4], Hex[b & 15]};
        }
    }
    return shown;
}

}  // namespace

std::string ShownText(std::string_view text, size_t limit) {
    return Escaped(text, true, limit);
}

void SetProgramName(const std::string& name) {
    programName = name;
}

void ReportError(const std::string& message) {
    const std::string line =
        programName + ": " + Escaped(message, false, std::string_view::npos, true) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void EndProcess(int status) {
    throw ProcessEnd{status};
}

bool DisplayWasLost() {
    const Platform::CommonState* session = Platform::RunningSession();
    return session && session->backend->DisplayLost();
}

// A full-screen player cannot see stderr, so the message also goes into a box; the display
// stops counting as up then.
void ReportFatalError(const std::string& message) {
    ReportError(message);
    Platform::CommonState* session = Platform::RunningSession();
    if (!session || !session->display.up) return;
    session->backend->ShowErrorBox(message);
    session->display.up = false;
}

namespace Platform {

namespace {

// A path is a word with a '/' in it, as the game's messages name files and folders.
bool IsPath(const std::string& word) {
    return word.find('/') != std::string::npos;
}

// Adds one paragraph of words to the lines: words filled up to columns, each path on a line of
// its own, and a path wider than the line broken after one of its '/'.
void WrapParagraph(const std::string& paragraph, size_t columns, std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (size_t at = 0; at < paragraph.size();) {
        const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        if (end > at) words.push_back(paragraph.substr(at, end - at));
        at = end + 1;
    }
    std::string line;
    const auto flush = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    for (const std::string& word : words) {
        if (IsPath(word)) {
            flush();
            std::string rest = word;
            while (rest.size() > columns) {
                size_t cut = rest.rfind('/', columns - 1);
                cut = cut == std::string::npos || cut == 0 ? columns : cut + 1;
                lines.push_back(rest.substr(0, cut));
                rest.erase(0, cut);
            }
            line = rest;
            flush();
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > columns) flush();
        line += (line.empty() ? "" : " ") + word;
    }
    flush();
    if (words.empty()) lines.push_back("");  // a blank line of the message stays
}

}  // namespace

std::string BoxText(const std::string& raw, size_t columns) {
    columns = std::max<size_t>(columns, 1);
    // The box shows UTF-8 alone and would drop whatever else a path may hold: such bytes, and
    // control characters but the line ends, are shown as \xNN, so the player can still tell it.
    const std::string message = Escaped(raw, false, std::string_view::npos, true);
    std::vector<std::string> lines;
    for (size_t at = 0; at <= message.size();) {
        const size_t end = std::min(message.find('\n', at), message.size());
        WrapParagraph(message.substr(at, end - at), columns, lines);
        at = end + 1;
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// SDL's error is whatever failed last, perhaps long ago: the screen clears it before it sends a
// picture, so that its reason is the picture's. A call that fails without a word says so.
void SdlFailure(const char* operation, const char* what) {
    const char* reason = SDL_GetError();
    throw PelloranError(std::string(operation) + ": " + what + ": " +
                        (reason && *reason ? reason : "SDL gave no reason"));
}

}  // namespace Platform
