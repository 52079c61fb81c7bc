// SPDX-License-Identifier: MIT
// text.cpp -- DrawText: DejaVu Sans Mono in the fore colour, background left untouched
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "platform/common/failure.h"
#include "platform/common/os.h"
#include "platform/common/sdl_ptr.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/system.h"

namespace {

using FontHandle = std::unique_ptr<TTF_Font, Platform::SdlDeleter<TTF_CloseFont>>;

constexpr const char* FontFile = "DejaVuSansMono.ttf";
constexpr int FontPixels = 16;

// Opened on first use and kept for the life of the process; a failure is retried on the
// next call, since nothing is cached then.
TTF_Font* Font() {
    static FontHandle font;
    if (font) return font.get();
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw PelloranError(std::string("DrawText: TTF_Init: ") + TTF_GetError());
    font.reset(TTF_OpenFont(Os::FontPath(FontFile).c_str(), FontPixels));
    if (!font)
        throw PelloranError(std::string("DrawText: cannot open font ") + Os::FontPath(FontFile) +
                            ": " + TTF_GetError());
    return font.get();
}

}  // namespace

// Rendered solid (not antialiased), so every pixel written is exactly the fore colour.
void DirectDrawSurface7::DrawText(int32_t x, int32_t y, const std::string& text, bool wordBreak) {
    (void)wordBreak;  // the game always passes false: no extra layout
    Platform::CheckFault("DrawText", this);
    TTF_Font* font = Font();
    if (text.empty() || text[0] == '\0') return;
    const Platform::SurfaceHandle glyphs{
        TTF_RenderText_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255})};
    if (!glyphs)
        throw PelloranError(std::string("DrawText: TTF_RenderText_Solid: ") + TTF_GetError());
    const uint16_t fore = MapColour(foreColour_);
    const auto* inks = static_cast<const uint8_t*>(glyphs->pixels);
    const int64_t x0 = x, y0 = y;
    for (int32_t gy = 0; gy < glyphs->h; ++gy) {
        const int64_t sy = y0 + gy;
        if (sy < 0 || sy >= Height()) continue;
        for (int32_t gx = 0; gx < glyphs->w; ++gx) {
            const int64_t sx = x0 + gx;
            // Index 0 of a solid rendering is its background; any other index is ink.
            if (sx < 0 || sx >= Width() || inks[gy * glyphs->pitch + gx] == 0) continue;
            SetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy), fore);
        }
    }
    if (Platform::CommonState* session = Platform::RunningSession())
        session->screen->PresentIfPrimary(*this, "DrawText", true);
}
