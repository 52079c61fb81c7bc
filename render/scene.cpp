// SPDX-License-Identifier: MIT
// scene.cpp -- whole frames: the live scene, the still scene and the presented frame
#include "render/scene.h"

#include <string>

#include "model/mainm.h"
#include "model/path.h"
#include "model/random.h"
#include "platform/ddraw.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "render/draw.h"

namespace MainM {

namespace {

constexpr int32_t Tile = 40;
// The wildcards change their frame on one live scene in this many.
constexpr int16_t FlickerPeriod = 11;

void DrawGrid() {
    for (int32_t i = 0; i < BoardCells; ++i)
        DrawSprite(*backSurface, GridSquareLeft(i), GridSquareTop(i), GridSquareX, GridSquareY,
                   Tile, Tile);
}

// The cell's own colour, and its highlight box when its ball matches it. A cell
// not yet coloured has colour 0, whose marker lies left of the atlas and so
// draws nothing.
void DrawMarkerAndBox(int32_t i) {
    const BoardCell& cell = Board[i];
    DrawSprite(*backSurface, SpriteX(i), SpriteY(i), Tile * (cell.colour - 1), MarkerRowY, Tile,
               Tile);
    if (cell.ball == cell.colour) DrawHighlightBox(i);
}

// The selected ball: its tile without the last column and row, stretched from
// 39 x 39 to 43 x 43 around its place.
void DrawEnlarged(int32_t i, int32_t srcX, int32_t srcY) {
    const int32_t x = SpriteX(i), y = SpriteY(i);
    backSurface->Blt(RECT{x - 2, y - 2, x + 41, y + 41}, atlasSurface.get(),
                     RECT{srcX, srcY, srcX + 39, srcY + 39}, DDBLT_KEYSRC);
}

void DrawLiveBall(int32_t i, bool flickerFrame) {
    BoardCell& cell = Board[i];
    if (cell.ball == 0) return;
    const bool isSelected = selected == True && i == selectedIndex;
    int32_t srcX, srcY;
    if (cell.ball >= 8) {
        if (flickerFrame && RndBelow(5) == 1) cell.ball = static_cast<uint8_t>(RndBelow(8) + 8);
        srcX = Tile * (cell.ball - 8);
        srcY = FlickerRowY;
    } else {
        srcX = Tile * (cell.ball - 1);
        srcY = BallRowY;
    }
    if (isSelected)
        DrawEnlarged(i, srcX, srcY);
    else
        DrawSprite(*backSurface, SpriteX(i), SpriteY(i), srcX, srcY, Tile, Tile);
}

void DrawStillBall(int32_t i) {
    const uint8_t ball = Board[i].ball;
    if (ball == 0) return;
    // Every wildcard frame shows the wildcard's still image, tile 8.
    const int32_t tile = ball > 8 ? 8 : ball;
    DrawSprite(*backSurface, SpriteX(i), SpriteY(i), Tile * (tile - 1), BallRowY, Tile, Tile);
}

void DrawScoreLine() {
    DrawWord(*backSurface, 0, 0, "score");
    DrawWord(*backSurface, 478, 0, "hiscore");
    DrawNumber(*backSurface, 0, 40, std::to_string(score), ScoreDigitsY);
    DrawNumber(*backSurface, 500, 40, std::to_string(hiScore), HiScoreDigitsY);
}

}  // namespace

void DrawLiveScene() {
    DrawBackdrop(*backSurface);
    DrawGrid();
    // A travelling ball moves before the cells are drawn, so the frame shows it
    // at its new cell; finishing a move spawns, clears and may animate here.
    TravelStep();

    bool flickerFrame = false;
    if (++flickerCounter >= FlickerPeriod) {
        flickerFrame = true;
        flickerCounter = 0;
    }

    for (int32_t i = 0; i < BoardCells; ++i) {
        DrawMarkerAndBox(i);
        DrawLiveBall(i, flickerFrame);
    }
    DrawScoreLine();
}

void DrawStillScene() {
    DrawBackdrop(*backSurface);
    DrawGrid();
    for (int32_t i = 0; i < BoardCells; ++i) {
        DrawMarkerAndBox(i);
        DrawStillBall(i);
    }
    DrawScoreLine();
}

void PresentFrame() {
    DrawLiveScene();
    DrawSprite(*backSurface, cursorX, cursorY, CursorAtlasX, CursorAtlasY, Tile, Tile);
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
}

}  // namespace MainM
