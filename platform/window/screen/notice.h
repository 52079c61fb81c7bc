// SPDX-License-Identifier: MIT
// notice.h -- a short notice (sound off, the volume, the question before the game ends) that the
// screen draws over the picture it sends for two seconds, never into the picture itself
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/window/screen/screen.h"

namespace Platform {

inline constexpr uint32_t NoticeMilliseconds = 2000;

// Shows text from now (the event clock's milliseconds) on, in place of any notice showing; the
// screen is to be painted again.
void ShowNotice(const std::string& text, uint32_t now);
// The notice showing at now; empty when none.
std::string NoticeAt(uint32_t now);
// True once when the notice showing has had its time: the screen is to be painted without it.
bool NoticeEnded(uint32_t now);
void ResetNotice();

// Where the notice goes over a picture shown in area, for a notice of width x height output
// pixels: centred across it, in the band below the board.
SDL_Rect NoticePlace(const PictureArea& area, int32_t pictureHeight, int32_t width, int32_t height);
// The part of the picture (its own pixels, rounded outwards) under a place on the output.
PictureRect PictureUnder(const PictureArea& area, int32_t pictureWidth, int32_t pictureHeight,
                         const SDL_Rect& place);

// The notice showing at now, drawn over the picture in area: onto the window's pixels (where says
// where it went; empty when nothing showed) or with the renderer. False, with SDL's error set, when
// it cannot be drawn.
bool DrawNoticeOnto(SDL_Surface* out, const PictureArea& area, int32_t pictureHeight, uint32_t now,
                    SDL_Rect& where);
bool DrawNoticeWith(SDL_Renderer* renderer, const PictureArea& area, int32_t pictureHeight,
                    uint32_t now);
// The place the notice showing takes over a picture in area (empty when none).
SDL_Rect NoticeArea(const PictureArea& area, int32_t pictureHeight, uint32_t now);

}  // namespace Platform
