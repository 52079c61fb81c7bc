// SPDX-License-Identifier: MIT
// player.cpp -- the game's calls of the player's hands (platform/commands.h), answered by the
// back end's player, and nothing on a back end without one
#include "platform/common/player.h"

#include "platform/commands.h"
#include "platform/common/state.h"

namespace {

Platform::PlayerDevice* Player(const char* operation) {
    return Platform::Running(operation).backend->Player();
}

}  // namespace

bool TakePlayerCommand(PlayerCommand& command) {
    Platform::PlayerDevice* player = Player("TakePlayerCommand");
    return player && player->TakeCommand(command);
}

void KeysPressButtons(bool press) {
    if (Platform::PlayerDevice* player = Player("KeysPressButtons"))
        player->KeysPressButtons(press);
}

void CloseGameWindow() {
    if (Platform::PlayerDevice* player = Player("CloseGameWindow")) player->Close();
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
