// SPDX-License-Identifier: MIT
// window.h -- the game window on the window back end and what it shows frames with; the screen's
// files alone hold it, everyone else asks the screen (screen.h)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl_ptr.h"

namespace Platform {

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;

// The texture and the renderer go before the window they belong to. The window's handle, the
// display mode and whether it is up are the display's (display.cpp), on either back end.
struct WindowState {
    WindowHandle window;
    RendererHandle renderer;     // a graphics card's renderer; none when the window's pixels serve
    TextureHandle texture;       // the renderer's copy of the picture
    std::string caption;         // the window's, made with the display mode
    bool videoStarted = false;   // SDL's video subsystem is ours to shut down
    bool windowed = false;       // a window rather than full screen on the desktop
    bool switchPending = false;  // Alt+Enter asked to switch between the two
    bool takenDown = false;      // the display restored: nothing the window system says counts
    bool relativePending = false;   // relative mouse mode refused so far; asked again with focus
    bool resizablePending = false;  // a window to be made resizable once it shows a picture
};

WindowState& Window();

// The renderer the window shows frames with, when a graphics card's is to be used; vsync
// says whether its presents wait for the display's refresh.
RendererHandle MakeRenderer(SDL_Window* window, bool& vsync);

}  // namespace Platform
