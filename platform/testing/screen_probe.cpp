// SPDX-License-Identifier: MIT
// screen_probe.cpp -- what the window back end's tests read of its screen: the window's own
// pixels, where the picture is, the pictures sent and the rows compared
#include <SDL.h>

#include <cstring>

#include "platform/screen/screen.h"
#include "platform/screen/window.h"
#include "platform/testing.h"

namespace ScreenProbe {

bool ScreenPixel(int32_t x, int32_t y, uint32_t& rgb) {
    auto& w = Platform::Window();
    if (!w.window || w.renderer) return false;
    SDL_Surface* out = SDL_GetWindowSurface(w.window.get());
    if (!out || x < 0 || y < 0 || x >= out->w || y >= out->h || out->format->BytesPerPixel != 4)
        return false;
    const auto* row =
        static_cast<const uint8_t*>(out->pixels) + static_cast<int64_t>(y) * out->pitch;
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * static_cast<int64_t>(x), sizeof pixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, out->format, &r, &g, &b);
    rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    return true;
}

void SpoilScreen() {
    auto& w = Platform::Window();
    if (SDL_Surface* out = w.window && !w.renderer ? SDL_GetWindowSurface(w.window.get()) : nullptr)
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 255, 0, 255));
}

PictureArea CurrentPictureArea() {
    return Platform::ShownPictureArea();
}

uint64_t PicturesSent() {
    return Platform::PicturesSentSoFar();
}

uint64_t RowsCompared() {
    return Platform::RowsComparedSoFar();
}

}  // namespace ScreenProbe
