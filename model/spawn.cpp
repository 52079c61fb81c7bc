// SPDX-License-Identifier: MIT
// spawn.cpp -- a new ball on a random empty cell, its sound and grow-in, the 81st ball
#include "model/spawn.h"

#include <exception>

#include "model/mainm.h"
#include "model/outward.h"
#include "model/random.h"

namespace MainM {

void SpawnBall() {
    int32_t firstR = 0;
    int32_t i = 0;
    try {
        int32_t n = BoardCells - ballCount;
        int32_t r = RndBelow(n) + 1;
        firstR = r;
        for (i = 0; i < BoardCells; ++i) {
            if (Board[i].ball == 0) --r;
            if (r == 0) break;
        }
        int32_t v = RndBelow(8) + 1;
        // When the count was wrong the scan runs off the board and i is 81:
        // the checked store turns that into a run-time error.
        Cell(i).ball = static_cast<uint8_t>(v);
        ++ballCount;
        if (ballCount == BoardCells) Outward().GameOver();
        Outward().sndPlaySoundA("wavs\\Appear.wav", SND_ASYNC | SND_NODEFAULT);
        Outward().GrowInBall(i, v);
    } catch (const std::exception& e) {
        // Any failure at all, the game's own or the library's. The end of the process and
        // spent mouse reads are no failures and pass through. The message goes out first:
        // should the red lines fail too, it is not lost.
        Outward().ReportError(e.what());
        Outward().WriteSpawnDiagnostics(firstR, i);
        // Play cannot go on from a half-made spawn: the lines stay up until the
        // player clicks, then the game ends as failed.
        Outward().WaitForClick();
        Outward().EndProcess(1);
    }
}

}  // namespace MainM
