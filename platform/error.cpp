// error.cpp -- the end of the process, the one report of a fatal error, a failed spawn's message
#include "platform/error.h"

#include <cstdio>
#include <string>

#include "model/outward.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace {

void WriteErrorLine(const std::string& message) {
    std::fprintf(stderr, "Pelloran: %s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace

void EndProcess(int status) {
    throw ProcessEnd{status};
}

// A full-screen player cannot see stderr, so the message also goes into a box; the game's
// window leaves full screen first, or the box would open behind it.
void ReportFatalError(const std::string& message) {
    WriteErrorLine(message);
    auto& w = Platform::Window();
    if (CurrentBackend() != Backend::Window || !w.displayUp || !w.window) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowFullscreen(w.window, 0);
    SDL_HideWindow(w.window);
    w.displayUp = false;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloran", message.c_str(), nullptr);
}

// On the screen the red lines stand for it; a box would cover them.
void MainM::ReportSpawnError(const std::string& message) {
    WriteErrorLine(message);
}

namespace Platform {

void SdlFailure(const char* operation, const char* what) {
    throw PelloranError(std::string(operation) + ": " + what + ": " + SDL_GetError());
}

}  // namespace Platform
