// SPDX-License-Identifier: MIT
// error.cpp -- the end of the process, error lines on stderr and the one report of a fatal error
#include "platform/error.h"

#include <SDL.h>

#include <cstdio>
#include <string>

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

// SDL's error is whatever failed last, perhaps long ago: the screen clears it before it sends a
// picture, so that its reason is the picture's. A call that fails without a word says so.
void SdlFailure(const char* operation, const char* what) {
    const char* reason = SDL_GetError();
    throw PelloranError(std::string(operation) + ": " + what + ": " +
                        (reason && *reason ? reason : "SDL gave no reason"));
}

}  // namespace Platform
