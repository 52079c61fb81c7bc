// SPDX-License-Identifier: MIT
// player.h -- what the game asks of the player's hands on a back end that has a player (the
// window's): the commands they gave, the keys as buttons or not, the close, the switch of the
// screen, a notice at once and the card (platform/commands.h)
#pragma once

#include <cstdint>
#include <string>

#include "platform/commands.h"

namespace Platform {

class PlayerDevice {
  public:
    virtual ~PlayerDevice() = default;
    virtual bool TakeCommand(PlayerCommand& command) = 0;
    virtual void KeysPressButtons(bool press) = 0;
    virtual void Close() = 0;
    virtual void SwitchFullScreen() = 0;
    virtual void ShowNoticeNow(const std::string& text, uint32_t lasting) = 0;
    virtual void ShowCard(const std::string& text) = 0;
};

}  // namespace Platform
