// SPDX-License-Identifier: MIT
// window_probe.cpp -- what the window back end's tests look at and feed in: the window, and events
// pushed into the window system's queue
#include <SDL.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/common/failure.h"
#include "platform/error.h"
#include "platform/testing/session.h"
#include "platform/testing/testing.h"
#include "platform/window/window_backend.h"

namespace Testing::WindowProbe {

namespace {
// Shows tests the state of the game's window and plays the player's part towards it. Most input is
// a zeroed SDL event, filled in by a Push function and sent through Push, which stamps it and adds
// it to SDL's queue; it has no effect until the back end takes events in. The gamepad differs: it
// is a virtual SDL joystick whose state is set, and SDL makes the events. That pad is kept here
// rather than in the session, so Testing::Reset does not detach it.
SDL_Window* GameWindow() {
    return Window().window.Sdl();
}
uint32_t WindowId() {
    SDL_Window* window = GameWindow();
    // 0 is SDL's id for no window, so events can be pushed before the window exists.
    return window ? SDL_GetWindowID(window) : 0;
}
}  // namespace

bool WindowSize(int32_t& width, int32_t& height) {
    SDL_Window* window = GameWindow();
    if (!window) return false;
    int ww = 0, hh = 0;
    SDL_GetWindowSize(window, &ww, &hh);
    width = ww;
    height = hh;
    return true;
}

bool IsFullScreenDesktop() {
    SDL_Window* window = GameWindow();
    // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes SDL_WINDOW_FULLSCREEN; a
    // test for nonzero would also accept a real change of display mode.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool IsShown() {
    SDL_Window* window = GameWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

bool RelativeMouseMode() {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

std::string Caption() {
    SDL_Window* window = GameWindow();
    return window ? SDL_GetWindowTitle(window) : "";
}

namespace {
// Added as it is, since SDL_PushEvent would stamp it with SDL's own clock.
void Push(SDL_Event& event) {
    // The same clock that times the back end's reads, so a test that sets SetEventClock decides
    // how old an event looks.
    event.common.timestamp = Window().events.Milliseconds();
    // Returns the number of events added: anything but 1, as with a full queue, is raised here
    // rather than leaving the test waiting for input that never comes.
    if (SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0) != 1)
        Platform::SdlFailure("WindowProbe", "SDL_PeepEvents");
}
uint8_t SdlButton(int32_t button) {
    // The order is the game's, not SDL's, which numbers the middle button 2 and the right one 3:
    // button 1 here becomes SDL_BUTTON_RIGHT, 3.
    static constexpr uint8_t map[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                      SDL_BUTTON_X1};
    if (button < 0 || button > 3)
        throw PelloranError("WindowProbe: no button " + std::to_string(button));
    return map[button];
}
}  // namespace

// Fills in only the place; xrel and yrel stay 0, so this speaks to the desktop mouse mode, as
// PushMotion, with the place left 0, does to the relative one.
void PushPointer(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushMotion(int32_t dx, int32_t dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
}

void PushButton(int32_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    Push(event);
}

void PushWheel(int32_t notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

// Sends the press alone, with no release; PushKeyCode can send both.
void PushKey(Key key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    // Enter and AltEnter are the same key here and differ only in the modifier set below.
    event.key.keysym.sym = key == Key::Escape ? SDLK_ESCAPE : key == Key::M ? SDLK_m : SDLK_RETURN;
    event.key.keysym.scancode = key == Key::Escape ? SDL_SCANCODE_ESCAPE
                                : key == Key::M    ? SDL_SCANCODE_M
                                                   : SDL_SCANCODE_RETURN;
    event.key.keysym.mod = key == Key::AltEnter ? KMOD_LALT : KMOD_NONE;
    Push(event);
}

void PushFinger(Finger what, double x, double y) {
    SDL_Event event{};
    event.type = what == Finger::Down ? SDL_FINGERDOWN
                 : what == Finger::Up ? SDL_FINGERUP
                                      : SDL_FINGERMOTION;
    event.tfinger.windowID = WindowId();
    // The ids are the same in each call, so that a Down, its Moves and the Up belong to one
    // finger; a second finger cannot be played.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = static_cast<float>(x);
    event.tfinger.y = static_cast<float>(y);
    event.tfinger.pressure = what == Finger::Up ? 0.0f : 1.0f;
    Push(event);
}

namespace {
// padIndex is set from the attaching on and pad from the opening on, so a pad that attached but
// would not open has an index and no handle. -1 means none, since 0 is a valid index.
SDL_Joystick* pad = nullptr;
int padIndex = -1;
}  // namespace

// A window of SDL's dummy driver never has the focus, without which SDL holds a pad's presses
// back: the test's pad plays as if it had.
bool AttachPad() {
    // Goes first: it removes a pad left from an earlier call, and it also resets the hint set
    // next.
    DetachPad();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    if (padIndex < 0) return false;
    pad = SDL_JoystickOpen(padIndex);
    return pad != nullptr;
}

// The virtual pad's new state reaches SDL's queue when SDL next looks at its joysticks.
void PadButton(int32_t button, bool down) {
    if (pad) SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void PadStick(int32_t x, int32_t y) {
    if (!pad) return;
    // Both axes must be within -32768..32767, as the cast to 16 bits does not clamp.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
}

// Closes the handle before removing the device. The two are tested separately so that a half-made
// pad is removed too, and a call with no pad only resets the hint.
void DetachPad() {
    if (pad) SDL_JoystickClose(pad);
    if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
    pad = nullptr;
    padIndex = -1;
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

namespace {

// Only tells the back end of the change: the window itself is not covered, minimised or restored,
// so IsShown and the like do not follow.
void PushWindowEvent(uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = what;
    Push(event);
}

}  // namespace

void PushExposed() {
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
}

void PushMinimised() {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
}

void PushRestored() {
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
}

void ResizeWindow(int32_t width, int32_t height) {
    // Unlike the window events above this changes the real window, and SDL queues the size events
    // itself.
    if (SDL_Window* window = GameWindow()) SDL_SetWindowSize(window, width, height);
}

void PushKeyCode(int32_t key, uint16_t modifiers, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // Looked up in the current keyboard layout; a keycode that no key gives yields
    // SDL_SCANCODE_UNKNOWN.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    Push(event);
}

void PushText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // The event holds a fixed array, terminator included, so longer text is cut to fit; push it in
    // several pieces instead.
    SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
    Push(event);
}

std::string NoticeShowing() {
    Platform::WindowBackend& backend = Window();
    // Asked at the event clock's present time, so moving that clock forward is enough to let a
    // notice run out.
    return backend.notice.At(backend.events.Milliseconds());
}

void SetEventClock(std::function<uint32_t()> clock) {
    // Kept in the session's TestClock apart from the fake nanosecond clock: UseFakeClock and
    // AdvanceClock do not move these milliseconds.
    Current().clock.eventClock = std::move(clock);
}

}  // namespace Testing::WindowProbe
