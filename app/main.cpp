// SPDX-License-Identifier: MIT
// main.cpp -- start-up and the main loop: cursor, buttons, clicks on the board, one frame
#include "app/main.h"

#include <cstdint>
#include <optional>

#include "app/commands.h"
#include "app/gameover.h"
#include "app/hiscore.h"
#include "app/notices.h"
#include "app/script.h"
#include "model/mainm.h"
#include "model/outward.h"
#include "model/path.h"
#include "model/random.h"
#include "model/spawn.h"
#include "platform/error.h"
#include "platform/page.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "render/animate.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "render/scene.h"

namespace MainM {

namespace {

uint64_t turns = 0;
bool bestScoreRead = false;  // start-up has read the stored best score
// The best score the page was last told a game over would keep (-1: not yet told).
int32_t bestOffered = -1;

// A page may go mid-game with no game over to follow: it is told of each new best at once.
void OfferBestScore() {
    const int32_t best = score > hiScore ? score : hiScore;
    if (best == bestOffered) return;
    bestOffered = best;
    OfferBestScoreToPage(BestScoreFile, best);
}

// The cursor sprite stays wholly on the screen.
static_assert(CursorMaxX == ScreenWidth - CellSize && CursorMaxY == ScreenHeight - CellSize);

void MoveCursor(const DIMOUSESTATE& state) {
    MoveCursorBy(cursorX, cursorY, state.lX, state.lY);
}

void ClickCell(int16_t k) {
    if (selected == True) {
        if (Cell(k).ball != 0) {
            selectedIndex = k;
            return;
        }
        pathFound = False;
        FindPath(selectedIndex, k);
        if (pathFound == True) {
            walkX = static_cast<int16_t>(selectedIndex % BoardSide + 1);
            walkY = static_cast<int16_t>(selectedIndex / BoardSide + 1);
            PlayerMoved();
        } else {
            sndPlaySoundA("wavs\\NoWay.wav", SND_ASYNC | SND_NODEFAULT);
        }
        return;
    }
    if (Cell(k).ball != 0) {
        selected = True;
        selectedIndex = k;
    }
}

}  // namespace

const OutwardCalls GameOutward = {
    .GrowInBall = GrowInBall,
    .AnimateClearing = AnimateClearing,
    .WriteSpawnDiagnostics = WriteSpawnDiagnostics,
    .GameOver = GameOver,
    .WaitForClick = WaitForClick,
    .sndPlaySoundA = ::sndPlaySoundA,
    .ReportError = ::ReportError,
    .EndProcess = ::EndProcess,
};

namespace {
// Looked at only when another game starts; the first game's seed is set through UseSeed before
// Main.
std::optional<uint64_t> everyGameSeed;

// A fresh board's colours and its first three balls, each step shown, and the cursor home.
void DealNewBoard() {
    InitBoardColours();
    PresentFrame();
    SpawnBall();
    SpawnBall();
    SpawnBall();
    PresentFrame();
    cursorX = 0;
    cursorY = 0;
}

}  // namespace

void StartUp() {
    turns = 0;
    bestScoreRead = false;
    ForgetCommands();
    GiveOutwardCalls(GameOutward);
    SeedRandom(SecondsSinceMidnight());
    MF = CreateGameWindow(WindowCaption);
    InitDirectX();
    SetBlackColourKey(*atlasSurface);
    LoadGraphics();
    DealNewBoard();
    hiScore = ReadHiScore();
    bestScoreRead = true;
    score = 0;
    GreetPlayer();
    OfferBestScore();
}

void KeepBestScore() {
    if (!bestScoreRead) return;
    if (score > hiScore) hiScore = score;
    WriteHiScore(hiScore);
}

void MainLoopStep() {
    if (!mouseDevice) throw PelloranError("the mouse has not been created");
    ++turns;
    DIMOUSESTATE state{};
    mouseDevice->GetDeviceStateMouse(state);
    MoveCursor(state);
    if (state.buttons[1] != 0) GameOver();
    if (state.buttons[0] != 0 && moving == False && cursorX >= BoardLeft && cursorX < BoardRight &&
        cursorY >= BoardTop && cursorY < BoardBottom) {
        int32_t c = (cursorX - BoardLeft) / CellSize;
        int32_t r = (cursorY - BoardTop) / CellSize;
        ClickCell(static_cast<int16_t>(r * BoardSide + c));
    }
    PresentFrame();
    OfferBestScore();
    DoEvents();
    TakePlayerCommands();
}

uint64_t TurnsTaken() {
    return turns;
}

void SeedEveryGame(uint64_t seed) {
    everyGameSeed = seed;
}

void StartAnotherGame() {
    StopRecording();
    // Held here across ResetGameState and the new deal, then put back.
    const int32_t best = hiScore;
    ResetGameState();
    if (everyGameSeed) {
        UseSeed(*everyGameSeed);
    } else {
        SetRandomSource(nullptr);
        SeedRandom(SecondsSinceMidnight());
    }
    // A mouse acquired again moves a cursor put back at (0, 0).
    mouseDevice->Unacquire();
    mouseDevice->Acquire();
    DealNewBoard();
    hiScore = best;
    score = 0;
}

void Main() {
    StartUp();
    for (;;) {
        try {
            for (;;) MainLoopStep();
        } catch (const AnotherGame&) {
            // Runs outside the try block, so an exception thrown while the new game is set up
            // leaves Main.
            StartAnotherGame();
        }
    }
}

}  // namespace MainM
