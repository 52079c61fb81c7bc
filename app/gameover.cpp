// SPDX-License-Identifier: MIT
// gameover.cpp -- the end of the game and the wait for the closing click
#include "app/gameover.h"

#include "app/commands.h"
#include "app/hiscore.h"
#include "app/notices.h"
#include "app/script.h"
#include "app/status.h"
#include "model/mainm.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "render/animate.h"
#include "render/directx.h"

namespace MainM {

void GameOver() {
    SayNewBest(score, hiScore);
    if (score > hiScore) hiScore = score;
    sndPlaySoundA("wavs\\gameover.wav", SND_ASYNC | SND_NODEFAULT);
    AnimateGameOver();
    // Another game may have stored a higher best score meanwhile: the next game shows it.
    hiScore = WriteHiScore(hiScore);
    OfferAnotherGame(true);
    WaitForClick();
    const bool another = AnotherGameAsked();
    OfferAnotherGame(false);
    if (another) throw AnotherGame{};
    ShutdownDirectX();
    HideGameWindow();
    EndProcess(0);
}

// Between its reads the wait sleeps until the window system has something for the game (one
// frame at most): a screen that waits for a person must not hold a whole core meanwhile.
void WaitForClick() {
    if (!mouseDevice) throw PelloranError("the mouse has not been created");
    StatusWaitsForClick();
    ClosingWaitBegins();
    for (;;) {
        DIMOUSESTATE state{};
        mouseDevice->GetDeviceStateMouse(state);
        if (state.buttons[0] != 0 || state.buttons[1] != 0 || AnotherGameAsked()) return;
        DoEvents();
        TakePlayerCommands();
        WaitForEvent();
    }
}

}  // namespace MainM
