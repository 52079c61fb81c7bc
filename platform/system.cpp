// system.cpp -- the back end, the game window, event processing and test hooks
#include "platform/system.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/draw/draw.h"
#include "platform/error.h"
#include "platform/failure.h"
#include "platform/testing.h"

namespace {

struct Hooks {
    Backend backend = Backend::Headless;
    std::function<void(const DirectDrawSurface7&)> flip;
    std::function<void(const char*, const DirectDrawSurface7*)> fault;
    std::function<bool(const char*)> fail;
    uint64_t flips = 0;
    uint64_t events = 0;
};

Hooks hooks;

}  // namespace

namespace Platform {

void NoteFlip(const DirectDrawSurface7& front) {
    ++hooks.flips;
    if (hooks.flip) hooks.flip(front);
}

}  // namespace Platform

void SelectBackend(Backend backend) {
    if (Platform::GameWindowHandle() != 0 && backend != hooks.backend)
        throw PelloranError("SelectBackend: the window already exists");
    hooks.backend = backend;
}

Backend CurrentBackend() {
    return hooks.backend;
}

void HideGameWindow() {
    Platform::HideWindow();
}

void SetWindowed(bool windowed) {
    Platform::ChangeWindowed(windowed);
}

void DoEvents() {
    Platform::CheckFault("DoEvents", nullptr);
    ++hooks.events;
    Platform::TakeEvents();
}

uint64_t FramesFlipped() {
    return hooks.flips;
}

void WaitForEvent() {
    Platform::AwaitEvent();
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
    Platform::ResetBackend();
    Platform::ResetDisplay();
    Platform::ResetMouse();
    SetGameFolders({});
    Platform::ResetRecipes();
    hooks = Hooks{};
}

void SetFlipHook(std::function<void(const DirectDrawSurface7& front)> hook) {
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
