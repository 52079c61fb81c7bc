// error.cpp -- the end of the process, error lines on stderr and the one report of a fatal error
#include "platform/error.h"

#include <cstdio>
#include <string>

#include "platform/internal.h"
#include "platform/system.h"

void ReportError(const std::string& message) {
    std::fprintf(stderr, "Pelloran: %s\n", message.c_str());
    std::fflush(stderr);
}

void EndProcess(int status) {
    throw ProcessEnd{status};
}

// A full-screen player cannot see stderr, so the message also goes into a box; the game's
// window leaves full screen first, or the box would open behind it.
void ReportFatalError(const std::string& message) {
    ReportError(message);
    auto& w = Platform::Window();
    if (CurrentBackend() != Backend::Window || !w.displayUp || !w.window) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowFullscreen(w.window.get(), 0);
    SDL_HideWindow(w.window.get());
    w.displayUp = false;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloran", message.c_str(), nullptr);
}

namespace Platform {

void SdlFailure(const char* operation, const char* what) {
    throw PelloranError(std::string(operation) + ": " + what + ": " + SDL_GetError());
}

}  // namespace Platform
