// atlas.h -- the seven pictures, loaded into the sprite atlas and the backdrop
#pragma once

#include <cstdint>
#include <string>

class DirectDrawSurface7;

namespace MainM {

// Atlas regions.
inline constexpr int32_t GridSquareX = 0, GridSquareY = 0;
inline constexpr int32_t CursorX = 40, CursorY = 0;
inline constexpr int32_t BallRowY = 40;
inline constexpr int32_t MarkerRowY = 80;
inline constexpr int32_t FlickerRowY = 120;
inline constexpr int32_t GameOverBannerX = 0, GameOverBannerY = 200;
inline constexpr int32_t GameOverBannerW = 237, GameOverBannerH = 40;
inline constexpr int32_t TitleBannerX = 240, TitleBannerY = 200;
inline constexpr int32_t TitleBannerW = 223, TitleBannerH = 40;
inline constexpr int32_t LetterStripY = 240;
inline constexpr int32_t ScoreDigitsY = 280;
inline constexpr int32_t HiScoreDigitsY = 320;

// Copies the w x h region at (srcX, srcY) of the picture onto target at
// (destX, destY), converted to RGB565; pixels that are 0 after conversion are
// not written. A missing or unreadable picture raises PelloranError
// "cannot load <fileName>: <reason>".
void LoadImageInto(const std::string& fileName, DirectDrawSurface7& target, int32_t destX,
                   int32_t destY, int32_t srcX, int32_t srcY, int32_t w, int32_t h);
// The seven loads, then one live scene that is never presented.
void LoadGraphics();

}  // namespace MainM
