// SPDX-License-Identifier: MIT
// player.cpp -- the game's calls of the player's hands (platform/player.h), straight to the back
// end's player device, and nothing on a back end without one
#include "platform/player.h"

#include "platform/backend.h"
#include "platform/common/state.h"

namespace {

Platform::PlayerDevice* Player(const char* operation) {
    return Platform::Running(operation).player;
}

}  // namespace

bool TakePlayerCommand(PlayerCommand& command) {
    Platform::PlayerDevice* player = Player("TakePlayerCommand");
    return player && player->TakePlayerCommand(command);
}

void KeysPressButtons(bool press) {
    if (Platform::PlayerDevice* player = Player("KeysPressButtons"))
        player->KeysPressButtons(press);
}

void CloseGameWindow() {
    if (Platform::PlayerDevice* player = Player("CloseGameWindow")) player->CloseGameWindow();
}

void SwitchFullScreen() {
    if (Platform::PlayerDevice* player = Player("SwitchFullScreen")) player->SwitchFullScreen();
}

void ShowNoticeNow(const std::string& text, uint32_t lasting) {
    if (Platform::PlayerDevice* player = Player("ShowNoticeNow"))
        player->ShowNoticeNow(text, lasting);
}

void ShowCard(const std::string& text) {
    if (Platform::PlayerDevice* player = Player("ShowCard")) player->ShowCard(text);
}
