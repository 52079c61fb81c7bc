// SPDX-License-Identifier: MIT
// draw.cpp -- sprites, the backdrop, bitmap words and numbers, highlight boxes
#include "render/draw.h"

#include <limits>

#include "model/mainm.h"
#include "platform/ddraw.h"
#include "render/atlas.h"
#include "render/directx.h"

namespace MainM {

namespace {

// The pen of a very long text would leave the 32-bit range long after it has
// left every surface; it stops there instead of overflowing.
constexpr int64_t PenLimit = std::numeric_limits<int32_t>::max();

char LowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int32_t CharCode(char c) {
    return static_cast<unsigned char>(c);
}

// A rectangle from edges computed in 64 bits. One that does not fit 32 bits lies
// far outside the atlas and every surface, so it is not drawn at all.
bool MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom, RECT& rect) {
    constexpr int64_t least = std::numeric_limits<int32_t>::min();
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    for (int64_t edge : {left, top, right, bottom})
        if (edge < least || edge > most) return false;
    rect = RECT{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom)};
    return true;
}

}  // namespace

void DrawSprite(DirectDrawSurface7& surface, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                int32_t w, int32_t h) {
    RECT dest, src;
    if (!MakeRect(x, y, int64_t{x} + w, int64_t{y} + h, dest)) return;
    if (!MakeRect(srcX, srcY, int64_t{srcX} + w, int64_t{srcY} + h, src)) return;
    surface.Blt(dest, atlasSurface.get(), src, DDBLT_KEYSRC);
}

void DrawBackdrop(DirectDrawSurface7& surface) {
    // No key: every pixel of the frame is overwritten, which is what clears it.
    surface.Blt(RECT{0, 0, ScreenWidth, ScreenHeight}, backdropSurface.get(),
                RECT{0, 0, BackdropW, BackdropH}, DDBLT_WAIT);
}

void DrawWord(DirectDrawSurface7& surface, int32_t x, int32_t y, const std::string& text) {
    int64_t pen = x;
    for (char c : text) {
        if (pen > PenLimit) return;
        c = LowerCase(c);
        if (c != ' ') {
            int32_t left = LetterLeft(CharCode(c) - 'a');
            RECT glyph{left, LetterStripY, left + LetterWidth, LetterStripY + GlyphHeight};
            surface.BltFast(static_cast<int32_t>(pen), y, atlasSurface.get(), glyph,
                            DDBLTFAST_SRCCOLORKEY);
        }
        pen += LetterPitch;
    }
}

void DrawNumber(DirectDrawSurface7& surface, int32_t x, int32_t y, const std::string& text,
                int32_t stripTop) {
    int64_t pen = x;
    for (char c : text) {
        if (pen > PenLimit) return;
        if (c != ' ') {
            int32_t left = (CharCode(c) - '0') * DigitPitch;
            RECT glyph;
            if (MakeRect(left, stripTop, left + DigitWidth, int64_t{stripTop} + GlyphHeight, glyph))
                surface.BltFast(static_cast<int32_t>(pen), y, atlasSurface.get(), glyph,
                                DDBLTFAST_SRCCOLORKEY);
        }
        pen += DigitPitch;
    }
}

int32_t HighlightColour(int32_t colour) {
    // Entries 9..15 of the classic 16-colour palette, as 0x00BBGGRR: light blue,
    // light green, light cyan, light red, light magenta, yellow, bright white.
    static constexpr int32_t palette[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                          0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colour >= 1 && colour <= 7 ? palette[colour - 1] : 0;
}

void DrawHighlightBox(int32_t i) {
    // The game sets only the fill; the display layer draws the box filled and
    // outlined one pixel wide in its default fore colour, black, which frames the
    // cell against its neighbours.
    backSurface->SetFillColor(HighlightColour(Cell(i).colour));
    backSurface->DrawBox(HighlightLeft(i), HighlightTop(i), HighlightRight(i), HighlightBottom(i));
}

}  // namespace MainM
