// SPDX-License-Identifier: MIT
// error.cpp -- the end of the process, error lines on stderr and the one report of a fatal error
#include "platform/error.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"

namespace {

std::string programName = "pelloran";

}  // namespace

void SetProgramName(const std::string& name) {
    programName = name;
}

void ReportError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
    std::fflush(stderr);
}

void EndProcess(int status) {
    throw ProcessEnd{status};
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

// The length of the UTF-8 character that starts at text[at], or 0 when the bytes there are no
// such character (a byte of another encoding, a sequence cut short, too long or a surrogate).
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The box shows UTF-8 alone and drops whatever else a path may hold: such bytes, and control
// characters but the line ends, are shown as \xNN, so the player can still tell the path.
std::string Printable(const std::string& message) {
    std::string shown;
    for (size_t at = 0; at < message.size();) {
        const size_t length = Utf8Length(message, at);
        const auto lead = static_cast<unsigned char>(message[at]);
        if (length > 0 && (lead >= 0x20 || lead == '\n') && lead != 0x7F) {
            shown.append(message, at, length);
            at += length;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", lead);
        shown += escaped;
        ++at;
    }
    return shown;
}

}  // namespace

std::string BoxText(const std::string& raw, size_t columns) {
    columns = std::max<size_t>(columns, 1);
    const std::string message = Printable(raw);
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
