// SPDX-License-Identifier: MIT
// setup.cpp -- what the benchmarks share: a game with the committed pictures, a full board
#include "bench/setup.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/ddraw.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "render/draw.h"
#include "render/scene.h"

using namespace MainM;
using BenchSupport::DrawOp;

namespace Bench {

namespace {

constexpr int32_t Tile = 40;

// Source and destination get the same size, so the copy is unstretched unless the caller replaces
// dest, as LiveFrameOps does for the selected ball.
DrawOp Sprite(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h) {
    DrawOp op;
    op.keyed = true;
    op.dest = RECT{x, y, x + w, y + h};
    op.src = RECT{srcX, srcY, srcX + w, srcY + h};
    return op;
}

// Takes lower-case letters only, since the strip position is counted from 'a'. Letters are 22 wide
// and 23 apart: the 'o' of "score" at x 0 is letter 14 of the strip and lands at x 46.
void AddWord(std::vector<DrawOp>& ops, int32_t x, int32_t y, const std::string& text) {
    for (size_t k = 0; k < text.size(); ++k)
        ops.push_back(Sprite(x + 23 * static_cast<int32_t>(k), y, LetterLeft(text[k] - 'a'),
                             LetterStripY, 22, 39));
}

// The value must not be negative, as a minus sign has no column in the strip. For 1234 at x 0, the
// digit 3 is copied from column 72 to x 48.
void AddNumber(std::vector<DrawOp>& ops, int32_t x, int32_t y, int32_t value, int32_t stripTop) {
    const std::string text = std::to_string(value);
    for (size_t k = 0; k < text.size(); ++k)
        ops.push_back(
            Sprite(x + 24 * static_cast<int32_t>(k), y, 24 * (text[k] - '0'), stripTop, 24, 39));
}

}  // namespace

// The order matters: the old display goes before the reset, and beforeDisplay comes after the
// reset, which would otherwise undo its settings, but before InitDirectX.
void FreshGame(const std::function<void()>& beforeDisplay) {
    ReleaseDirectX();
    Testing::Reset();
    if (beforeDisplay) beforeDisplay();
    ResetGameState();
    GiveOutwardCalls(GameOutward);  // as start-up hands them: a benchmark may skip StartUp
    SetRandomSource(nullptr);
    ResetRandom();
    SeedRandom(12345.0);
    // The working directory belongs to the whole process and stays changed after EndGame.
    if (chdir(DataDir().c_str()) != 0) throw std::runtime_error("cannot enter " + DataDir());
    InitDirectX();
    // Keyed before LoadGraphics, because that already composes a scene from the atlas.
    SetBlackColourKey(*atlasSurface);
    LoadGraphics();
}

std::string DataDir() {
    return std::string(PELLORAN_SOURCE_DIR) + "/data";
}

void EndGame() {
    ReleaseDirectX();
    Testing::Reset();
}

void SetUpFullBoard() {
    InitBoardColours();
    for (int32_t i = 0; i < BoardCells; ++i) {
        // Every fourth ball on its own colour, the rest of the next colour round.
        const uint8_t colour = Board[i].colour;
        // The other balls never match their cell: colour 3 gets ball 4, and colour 7 wraps round
        // to 1.
        Board[i].ball = i % 4 == 0 ? colour : static_cast<uint8_t>(colour % 7 + 1);
    }
    const int16_t wildcards[] = {7, 23, 45, 62, 78};
    // The five values are 8, 11, 14, 9 and 12, all different and within 8 to 15. None of these
    // cells is a multiple of four, so no ball on its own colour is overwritten.
    for (size_t k = 0; k < std::size(wildcards); ++k)
        Board[wildcards[k]].ball = static_cast<uint8_t>(8 + 3 * k % 8);
    ballCount = BoardCells;
    selected = True;
    // Cell 41 holds neither a wildcard nor a ball on its own colour, so the enlarged ball is drawn
    // without a highlight box.
    selectedIndex = 41;
    moving = False;
    score = 1234;
    hiScore = 98765;
    cursorX = 300;
    cursorY = 190;
}

void ComposeLiveFrame() {
    flickerCounter = 0;
    DrawLiveScene();
    DrawSprite(*backSurface, cursorX, cursorY, CursorAtlasX, CursorAtlasY, Tile, Tile);
}

// Built from the board, scores and cursor as they stand, so the list must be taken again when they
// change. It repeats by hand what DrawLiveScene draws, and a change there has to be made here too.
std::vector<DrawOp> LiveFrameOps() {
    std::vector<DrawOp> ops;
    DrawOp backdrop;
    backdrop.fromBackdrop = true;
    backdrop.dest = RECT{0, 0, ScreenWidth, ScreenHeight};
    backdrop.src = RECT{0, 0, 800, 600};
    ops.push_back(backdrop);
    // Nine rows from 60 to 380 and nine columns from 140 to 460 give the 81 empty squares, all
    // laid before any marker or ball.
    for (int32_t y0 = 60; y0 <= 380; y0 += Tile)
        for (int32_t x0 = 140; x0 <= 460; x0 += Tile)
            ops.push_back(Sprite(x0, y0, GridSquareX, GridSquareY, Tile, Tile));
    for (int32_t i = 0; i < BoardCells; ++i) {
        const BoardCell& cell = Board[i];
        const int32_t x = SpriteX(i), y = SpriteY(i);
        if (cell.colour != 0)
            ops.push_back(Sprite(x, y, Tile * (cell.colour - 1), MarkerRowY, Tile, Tile));
        // The box comes after the marker and before the ball, so the ball lies on top of it.
        if (cell.ball == cell.colour) {
            DrawOp box;
            box.kind = DrawOp::Box;
            box.dest =
                RECT{HighlightLeft(i), HighlightTop(i), HighlightRight(i), HighlightBottom(i)};
            box.fill = HighlightColour(cell.colour);
            ops.push_back(box);
        }
        if (cell.ball == 0) continue;
        // Balls 1 to 7 and wildcards from 8 up each count columns from the left of their own row:
        // ball 3 starts at column 80, wildcard 11 at column 120.
        const int32_t srcX = cell.ball >= 8 ? Tile * (cell.ball - 8) : Tile * (cell.ball - 1);
        const int32_t srcY = cell.ball >= 8 ? FlickerRowY : BallRowY;
        if (selected == True && i == selectedIndex) {
            DrawOp big = Sprite(x - 2, y - 2, srcX, srcY, 39, 39);
            // The 39 by 39 source is stretched to 43 by 43, reaching two pixels past the tile on
            // the left and top and one on the right and bottom. The differing sizes send it
            // through SDL_BlitScaled in ComposeReferenceSdl.
            big.dest = RECT{x - 2, y - 2, x + 41, y + 41};
            ops.push_back(big);
        } else {
            ops.push_back(Sprite(x, y, srcX, srcY, Tile, Tile));
        }
    }
    AddWord(ops, 0, 0, "score");
    AddWord(ops, 478, 0, "hiscore");
    AddNumber(ops, 0, 40, score, ScoreDigitsY);
    AddNumber(ops, 500, 40, hiScore, HiScoreDigitsY);
    ops.push_back(Sprite(cursorX, cursorY, CursorAtlasX, CursorAtlasY, Tile, Tile));
    return ops;
}

// Overlapping ops are each counted in full, because every one of them stores its pixels again.
uint64_t BytesWritten(const std::vector<DrawOp>& ops) {
    uint64_t pixels = 0;
    DirectDrawSurface7& atlas = *atlasSurface;
    for (const DrawOp& op : ops) {
        const int32_t left = std::max(op.dest.left, 0),
                      right = std::min(op.dest.right, ScreenWidth);
        const int32_t top = std::max(op.dest.top, 0),
                      bottom = std::min(op.dest.bottom, ScreenHeight);
        // Skips ops wholly outside the screen, whose negative width or height would wrap round in
        // the unsigned product.
        if (left >= right || top >= bottom) continue;
        if (op.kind == DrawOp::Box || !op.keyed) {
            pixels += static_cast<uint64_t>(right - left) * (bottom - top);
            continue;
        }
        const int64_t dw = op.dest.right - op.dest.left, dh = op.dest.bottom - op.dest.top;
        const int64_t sw = op.src.right - op.src.left, sh = op.src.bottom - op.src.top;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                // Offsets count from the unclipped edge, so clipping does not shift the sampling.
                // For the selected ball, offset 42 gives 42 * 39 / 43 = 38, the last source
                // column.
                const int64_t sx = op.src.left + (x - op.dest.left) * sw / dw;
                const int64_t sy = op.src.top + (y - op.dest.top) * sh / dh;
                if (atlas.GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)) !=
                    atlas.ColorKey())
                    ++pixels;
            }
    }
    return pixels * sizeof(uint16_t);
}

// memcpy of bytes from one buffer to another, the yardstick of the speed goals.
void MemcpyLoop(benchmark::State& state, size_t bytes) {
    // Both buffers are written here, so their memory is already in place when timing starts.
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // These two calls make the copy count as used, or the compiler could drop it from the
        // loop.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void RunFirstFrameProbeIfAsked(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != FirstFrameProbe) return;
    // Static, so that the hook can use it without a capture.
    static int fd = std::stoi(argv[2]);
    Testing::SetFlipHook([](const DirectDrawSurface7&) {
        const char mark = 'F';
        // _exit ends the process without running exit handlers or static destructors. The status
        // is 0 when the mark was written and 1 when it was not; the 2 below means that start-up
        // returned without a flip.
        _exit(write(fd, &mark, 1) == 1 ? 0 : 1);
    });
    StartUp();
    _exit(2);
}

}  // namespace Bench
