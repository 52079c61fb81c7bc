// SPDX-License-Identifier: MIT
// atlas.h -- the seven pictures, loaded into the sprite atlas and the backdrop
#pragma once

#include <cstdint>
#include <string>

class DirectDrawSurface7;

namespace MainM {

// Atlas regions: where each picture's sprites, glyphs and banners lie in the atlas surface.
// The asset generator paints the pictures to the same layout.
inline constexpr int32_t AtlasSide = 1000;                  // the atlas surface is square
inline constexpr int32_t AtlasTile = 40;                    // every sprite is a 40 x 40 tile
inline constexpr int32_t AllTilesW = 400, AllTilesH = 200;  // "alltiles.bmp"
inline constexpr int32_t GridSquareX = 0, GridSquareY = 0;
inline constexpr int32_t CursorAtlasX = 40, CursorAtlasY = 0;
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
inline constexpr int32_t WildcardTileX = 280;  // the wildcard's still picture in the ball row
// The part of "alltiles.bmp" the board is drawn from: the rows of eight tiles, down to the
// flicker row's bottom.
inline constexpr int32_t TileArtW = 8 * AtlasTile, TileArtH = FlickerRowY + AtlasTile;

// The letter picture: glyph a starts after a margin; 600 columns of it are used.
inline constexpr int32_t LetterMargin = 11;
inline constexpr int32_t LetterStripW = 600;
inline constexpr int32_t LetterWidth = 22;
inline constexpr int32_t LetterPitch = 23;  // the pen's advance when a word is drawn
// The digit pictures: ten glyphs 24 wide at 24 d.
inline constexpr int32_t DigitStripW = 244;
inline constexpr int32_t DigitWidth = 24;
inline constexpr int32_t DigitPitch = 24;
inline constexpr int32_t GlyphHeight = 39;
// "back.jpg", stretched over the whole screen.
inline constexpr int32_t BackdropW = 800, BackdropH = 600;

// Letter n's left edge in the strip: 22.25 n = 89 n / 4 rounded to the nearest integer
// with ties to even, in whole numbers so that no floating-point rounding mode can change
// a glyph.
constexpr int32_t LetterLeft(int32_t n) {
    const int64_t numerator = 89 * static_cast<int64_t>(n);
    int64_t quotient = numerator >= 0 ? numerator / 4 : -((-numerator + 3) / 4);
    const int64_t remainder = numerator - 4 * quotient;
    if (remainder > 2 || (remainder == 2 && quotient % 2 != 0)) ++quotient;
    return static_cast<int32_t>(quotient);
}

// Copies the w x h region at (srcX, srcY) of the picture onto target at
// (destX, destY), converted to RGB565; pixels that are 0 after conversion are
// not written. A missing or unreadable picture raises PelloranError
// "cannot load <the full path tried>: <reason>", and so does one smaller than needW x needH.
void LoadImageInto(const std::string& fileName, DirectDrawSurface7& target, int32_t destX,
                   int32_t destY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                   int32_t needW = 0, int32_t needH = 0);
// The seven loads, then one live scene that is never presented.
void LoadGraphics();

}  // namespace MainM
