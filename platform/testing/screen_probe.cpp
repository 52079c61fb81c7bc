// SPDX-License-Identifier: MIT
// screen_probe.cpp -- what the window back end's tests read of its screen: the window's own
// pixels, where the picture is, the pictures sent and the rows compared
#include <SDL.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/testing/session.h"
#include "platform/testing/testing.h"
#include "platform/window/window_backend.h"

namespace Testing {

// Reads and steers the window back end's output for tests. Its probes reach the running session
// through Current, which makes one when there is none, and through Window, which throws
// PelloranError when that session's back end is another kind. Pixels come straight from SDL's
// window surface. The clock probes set fields of the session's TestClock, which the back end calls
// as it sleeps and presents.
Platform::WindowBackend& Window() {
    auto* window = dynamic_cast<Platform::WindowBackend*>(Current().backend);
    if (!window) throw PelloranError("the tests' back end is not the window's");
    return *window;
}

}  // namespace Testing

namespace Testing::ScreenProbe {

bool ScreenPixel(int32_t x, int32_t y, uint32_t& rgb) {
    Platform::GameWindow& w = Window().window;
    // With a renderer the window's surface is not what is shown, so there is no pixel to give; rgb
    // is left untouched on every false.
    if (!w.Sdl() || w.renderer) return false;
    SDL_Surface* out = SDL_GetWindowSurface(w.Sdl());
    if (!out || x < 0 || y < 0 || x >= out->w || y >= out->h || out->format->BytesPerPixel != 4)
        return false;
    const auto* row =
        static_cast<const uint8_t*>(out->pixels) + static_cast<int64_t>(y) * out->pitch;
    uint32_t pixel = 0;
    // Copied bytewise, as the row is only a byte pointer; SDL_GetRGB then undoes the surface's own
    // channel order.
    std::memcpy(&pixel, row + 4 * static_cast<int64_t>(x), sizeof pixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, out->format, &r, &g, &b);
    rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    return true;
}

void SpoilScreen() {
    Platform::GameWindow& w = Window().window;
    if (SDL_Surface* out = w.Sdl() && !w.renderer ? SDL_GetWindowSurface(w.Sdl()) : nullptr)
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 255, 0, 255));
}

PictureArea CurrentPictureArea() {
    return Window().screen.ShownPictureArea();
}

uint64_t PicturesSent() {
    return Window().screen.PicturesSent();
}

uint64_t RowsCompared() {
    return Window().screen.RowsCompared();
}

}  // namespace Testing::ScreenProbe

namespace Testing::ScreenProbe {

void UseFakeClock(int64_t start) {
    TestClock& clock = Current().clock;
    clock.fake = true;
    clock.now = start;
}

void AdvanceClock(int64_t nanoseconds) {
    Current().clock.now += nanoseconds;
}

int64_t Now() {
    return Current().clock.Now();
}

void FakeDisplay(double hertz, bool vsync, bool waitsForRefresh) {
    TestClock& clock = Current().clock;
    clock.hertz = hertz;
    clock.vsync = vsync;
    clock.waits = waitsForRefresh;
    // The pacing is told directly as well, so the new refresh counts at once. Waiting needs the
    // fake clock too: at 50 Hz a refresh is 20,000,000 ns, and a picture sent at 30,000,000 moves
    // the clock to 40,000,000.
    Window().pacing.FollowDisplay(vsync, hertz);
}

bool LockedToDisplay() {
    return Window().pacing.LockedToRefresh();
}

void RestInBatches(int32_t frames) {
    Window().pacing.RestInBatches(frames);
}

std::vector<int64_t> TakeRests() {
    return std::exchange(Current().clock.rests, {});
}

void PlayerActsAt(int64_t time) {
    // A rest from 100 to 500 with the player acting at 300 ends at 300; TakeRests still reports
    // 500, the end asked for.
    Current().clock.playerActsAt = time;
}

void SetPictureHook(std::function<void(int64_t time)> hook) {
    Current().clock.pictureHook = std::move(hook);
}

std::vector<int64_t> TakePresentTimes() {
    std::vector<int64_t> times;
    times.swap(Current().clock.presents);
    return times;
}

}  // namespace Testing::ScreenProbe
