// SPDX-License-Identifier: MIT
// atlas.cpp -- the seven pictures, loaded into the sprite atlas and the backdrop
#include "render/atlas.h"

#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/system.h"
#include "render/directx.h"
#include "render/scene.h"

namespace MainM {

void LoadImageInto(const std::string& fileName, DirectDrawSurface7& target, int32_t destX,
                   int32_t destY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t needW,
                   int32_t needH) {
    CopyPictureRegion(HostPath(fileName), target, destX, destY, srcX, srcY, w, h, needW, needH);
}

void LoadGraphics() {
    SetBlackColourKey(*backSurface);
    // Smaller tiles would leave the board without its balls and markers.
    LoadImageInto("images\\alltiles.bmp", *atlasSurface, 0, 0, 0, 0, AllTilesW, AllTilesH, TileArtW,
                  TileArtH);
    LoadImageInto("images\\gameover.bmp", *atlasSurface, GameOverBannerX, GameOverBannerY, 0, 0,
                  GameOverBannerW, GameOverBannerH);
    LoadImageInto("images\\pelloranDX.bmp", *atlasSurface, TitleBannerX, TitleBannerY, 0, 0,
                  TitleBannerW, TitleBannerH);
    LoadImageInto("images\\abc.jpg", *atlasSurface, 0, LetterStripY, LetterMargin, 0, LetterStripW,
                  AtlasTile);
    LoadImageInto("images\\123.jpg", *atlasSurface, 0, ScoreDigitsY, 0, 0, DigitStripW, AtlasTile);
    LoadImageInto("images\\123b.jpg", *atlasSurface, 0, HiScoreDigitsY, 0, 0, DigitStripW,
                  AtlasTile);
    LoadImageInto("images\\back.jpg", *backdropSurface, 0, 0, 0, 0, BackdropW, BackdropH);
    // Composed into the back buffer but never shown; it also starts the flicker count.
    DrawLiveScene();
}

}  // namespace MainM
