// SPDX-License-Identifier: MIT
// error_box.cpp -- a fatal error's message in SDL's box, the game's window out of its way
#include "platform/window/screen/error_box.h"

#include <algorithm>
#include <string>

#include "platform/common/failure.h"
#include "platform/window/screen/connection.h"

namespace Platform {

// A full-screen player cannot see stderr, so the message also goes into a box; the game's
// window leaves full screen first, or the box would open behind it. The error is reported
// already (on stderr): what fails here is left as it is, since nothing is left to tell. The
// box is as wide as its longest line, so the text is wrapped to the desktop's width: SDL's
// box on X draws some 7 pixels a character, and 8 leaves room for wide letters and its margins.
void ShowErrorBox(SDL_Window* window, const std::string& message) {
#ifdef __EMSCRIPTEN__
    (void)window;
    (void)message;
#else
    // SDL shows the box from a process of its own (on X11 a fork of the game, on Wayland
    // zenity): a game killed meanwhile takes it along.
    BoxGoesWithTheGame();
    (void)SDL_SetRelativeMouseMode(SDL_FALSE);
    (void)SDL_SetWindowFullscreen(window, 0);
    SDL_HideWindow(window);
    constexpr int CharacterWidth = 8, Margins = 80, FewestColumns = 24, MostColumns = 100;
    SDL_DisplayMode desktop{};
    const int width = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.w : 640;
    const int columns = std::clamp((width - Margins) / CharacterWidth, FewestColumns, MostColumns);
    const std::string text = BoxText(message, static_cast<size_t>(columns));
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloran", text.c_str(), nullptr);
#endif
}

}  // namespace Platform
