// system.cpp -- the back end, the game window, event processing and test hooks
#include "platform/system.h"

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace {

constexpr int32_t HeadlessHandle = 1;
// The longest wait for an event: one frame, so that a waiting game looks at the mouse at
// least as often as a playing one.
constexpr int32_t EventWaitMilliseconds = 1000 / 60;

struct Hooks {
    Backend backend = Backend::Headless;
    std::function<void(DirectDrawSurface7&)> flip;
    std::function<void(const char*, const DirectDrawSurface7*)> fault;
    std::function<bool(const char*)> fail;
    uint64_t flips = 0;
    uint64_t events = 0;
};

Hooks hooks;

}  // namespace

namespace Platform {

void NoteFlip(DirectDrawSurface7& front) {
    ++hooks.flips;
    if (hooks.flip) hooks.flip(front);
}

}  // namespace Platform

void SelectBackend(Backend backend) {
    if (Platform::Window().handle != 0 && backend != hooks.backend)
        throw PelloranError("SelectBackend: the window already exists");
    hooks.backend = backend;
}

Backend CurrentBackend() {
    return hooks.backend;
}

int32_t CreateGameWindow(const std::string& caption) {
    Platform::CheckFault("CreateGameWindow", nullptr);
    auto& w = Platform::Window();
    if (w.handle != 0) return w.handle;
    if (hooks.backend == Backend::Headless) {
        w.handle = HeadlessHandle;
        return w.handle;
    }
    // A kill ends the game at once, as for any program: the best-score file is
    // replaced by a rename, so it is never left half written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One device count is one count, whatever the scale of the desktop.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // The window's own pixels go to the X server through shared memory; left to itself SDL
    // would route them through an OpenGL texture, which on a machine without a graphics card
    // costs more processor time and some 80 MB. The environment still chooses otherwise.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Platform::SdlFailure("CreateGameWindow", "SDL_Init");
    w.videoStarted = true;
    // Hidden and as small as can be: taking the display over gives it its size.
    w.window.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    1, 1, SDL_WINDOW_HIDDEN));
    if (!w.window) Platform::SdlFailure("CreateGameWindow", "SDL_CreateWindow");
    w.handle = static_cast<int32_t>(SDL_GetWindowID(w.window.get()));
    if (w.handle == 0) Platform::SdlFailure("CreateGameWindow", "SDL_GetWindowID");
    Platform::StartAudio();
    return w.handle;
}

void HideGameWindow() {
    auto& w = Platform::Window();
    if (w.window) SDL_HideWindow(w.window.get());
}

void SetWindowed(bool windowed) {
    auto& w = Platform::Window();
    if (w.windowed == windowed) return;
    w.windowed = windowed;
    if (hooks.backend != Backend::Window || !w.displayUp) return;
    Platform::ApplyWindowMode();
    if (!Platform::RepaintScreen()) Platform::SdlFailure("SetWindowed", "presenting");
}

bool DisplayIsUp() {
    return Platform::Window().displayUp;
}

void DoEvents() {
    Platform::CheckFault("DoEvents", nullptr);
    ++hooks.events;
    if (hooks.backend == Backend::Window) Platform::PumpEvents();
}

uint64_t FramesFlipped() {
    return hooks.flips;
}

void WaitForEvent() {
    if (hooks.backend != Backend::Window || !Platform::Window().videoStarted) return;
    Platform::FinishVisibleDrawing("WaitForEvent");
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, EventWaitMilliseconds)) Platform::HandleEvent(event);
    Platform::AfterEvents();
}

double SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

bool Platform::FaultDue(const char* operation, const DirectDrawSurface7* surface) {
    if (hooks.fault) hooks.fault(operation, surface);
    return hooks.fail && hooks.fail(operation);
}

void Platform::CheckFault(const char* operation, const DirectDrawSurface7* surface) {
    if (FaultDue(operation, surface)) throw PelloranError(std::string(operation) + ": failed");
}

namespace Headless {

void Reset() {
    Platform::ResetSound();
    Platform::ShutdownWindow();
    Platform::ResetInput();
    SetGameFolders({});
    Platform::ResetPacing();
    Platform::ResetRecipes();
    hooks = Hooks{};
}

void SetFlipHook(std::function<void(DirectDrawSurface7& front)> hook) {
    hooks.flip = std::move(hook);
}

uint64_t FlipCount() {
    return hooks.flips;
}
uint64_t EventCount() {
    return hooks.events;
}

void SetFaultHook(
    std::function<void(const char* operation, const DirectDrawSurface7* surface)> hook) {
    hooks.fault = std::move(hook);
}

void SetFailHook(std::function<bool(const char* operation)> hook) {
    hooks.fail = std::move(hook);
}

}  // namespace Headless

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
    event.motion.windowID = static_cast<uint32_t>(Platform::Window().handle);
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
}

void PushButton(int32_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = static_cast<uint32_t>(Platform::Window().handle);
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    Push(event);
}

void PushWheel(int32_t notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = static_cast<uint32_t>(Platform::Window().handle);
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
    event.key.windowID = static_cast<uint32_t>(Platform::Window().handle);
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key == Key::Escape ? SDLK_ESCAPE : SDLK_RETURN;
    event.key.keysym.scancode = key == Key::Escape ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_RETURN;
    event.key.keysym.mod = key == Key::AltEnter ? KMOD_LALT : KMOD_NONE;
    Push(event);
}

void PushExposed() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = static_cast<uint32_t>(Platform::Window().handle);
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(event);
}

void ResizeWindow(int32_t width, int32_t height) {
    auto& w = Platform::Window();
    if (w.window) SDL_SetWindowSize(w.window.get(), width, height);
}

}  // namespace WindowProbe
