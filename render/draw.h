// SPDX-License-Identifier: MIT
// draw.h -- sprites, the backdrop, bitmap words and numbers, highlight boxes
#pragma once

#include <cstdint>
#include <string>

class DirectDrawSurface7;

namespace MainM {

void DrawSprite(DirectDrawSurface7& surface, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                int32_t w, int32_t h);
void DrawBackdrop(DirectDrawSurface7& surface);
void DrawWord(DirectDrawSurface7& surface, int32_t x, int32_t y, const std::string& text);
void DrawNumber(DirectDrawSurface7& surface, int32_t x, int32_t y, const std::string& text,
                int32_t stripTop);
// GDI colour 0x00BBGGRR of the highlight box of a cell of this colour; 0 for none.
int32_t HighlightColour(int32_t colour);
// The highlight box of cell i on backSurface, in the fill colour of its colour.
void DrawHighlightBox(int32_t i);

}  // namespace MainM
