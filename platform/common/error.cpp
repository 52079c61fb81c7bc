// SPDX-License-Identifier: MIT
// error.cpp -- the end of the process, error lines on stderr and the one report of a fatal error
#include "platform/error.h"

#include <SDL.h>

#include <algorithm>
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

std::string BoxText(const std::string& message, size_t columns) {
    columns = std::max<size_t>(columns, 1);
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
