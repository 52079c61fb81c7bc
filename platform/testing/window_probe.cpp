// SPDX-License-Identifier: MIT
// window_probe.cpp -- what the window back end's tests look at and feed in: the window, and events
// pushed into the window system's queue
#include <SDL.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/failure.h"
#include "platform/input/input.h"
#include "platform/screen/window.h"
#include "platform/testing.h"

namespace WindowProbe {

bool WindowSize(int32_t& width, int32_t& height) {
    auto& w = Platform::Window();
    if (!w.window) return false;
    int ww = 0, hh = 0;
    SDL_GetWindowSize(w.window.get(), &ww, &hh);
    width = ww;
    height = hh;
    return true;
}

bool IsFullScreenDesktop() {
    auto& w = Platform::Window();
    return w.window && (SDL_GetWindowFlags(w.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool IsShown() {
    auto& w = Platform::Window();
    return w.window && (SDL_GetWindowFlags(w.window.get()) & SDL_WINDOW_SHOWN) != 0;
}

bool RelativeMouseMode() {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

std::string Caption() {
    auto& w = Platform::Window();
    return w.window ? SDL_GetWindowTitle(w.window.get()) : "";
}

namespace {
// Added as it is, since SDL_PushEvent would stamp it with SDL's own clock.
void Push(SDL_Event& event) {
    event.common.timestamp = Platform::EventClock();
    if (SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0) != 1)
        Platform::SdlFailure("WindowProbe", "SDL_PeepEvents");
}
uint8_t SdlButton(int32_t button) {
    static constexpr uint8_t map[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                      SDL_BUTTON_X1};
    if (button < 0 || button > 3)
        throw PelloranError("WindowProbe: no button " + std::to_string(button));
    return map[button];
}
}  // namespace

void PushMotion(int32_t dx, int32_t dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = static_cast<uint32_t>(Platform::GameWindowHandle());
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
}

void PushButton(int32_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = static_cast<uint32_t>(Platform::GameWindowHandle());
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    Push(event);
}

void PushWheel(int32_t notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = static_cast<uint32_t>(Platform::GameWindowHandle());
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

void PushKey(Key key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = static_cast<uint32_t>(Platform::GameWindowHandle());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key == Key::Escape ? SDLK_ESCAPE : SDLK_RETURN;
    event.key.keysym.scancode = key == Key::Escape ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_RETURN;
    event.key.keysym.mod = key == Key::AltEnter ? KMOD_LALT : KMOD_NONE;
    Push(event);
}

void PushExposed() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = static_cast<uint32_t>(Platform::GameWindowHandle());
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(event);
}

void ResizeWindow(int32_t width, int32_t height) {
    auto& w = Platform::Window();
    if (w.window) SDL_SetWindowSize(w.window.get(), width, height);
}

void SetEventClock(std::function<uint32_t()> clock) {
    Platform::EventClockHook() = std::move(clock);
}

}  // namespace WindowProbe
