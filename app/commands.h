// SPDX-License-Identifier: MIT
// commands.h -- what the player's commands (platform/player.h) mean to the game and what it says
// of them: the Escape question, the offer of another game, the sound's level, the help card
#pragma once

#include <cstdint>
#include <string>

#include "platform/player.h"
#include "platform/sound.h"

namespace MainM {

extern const char* const EndQuestionNotice;
extern const char* const AnotherGameNotice;
// F1 and '?': the goal in two sentences and every control.
extern const char* const HelpCard;
// How long the Escape question waits for its answer, in the event clock's milliseconds.
inline constexpr uint32_t EndQuestionMs = 2000;

// Every command the player gave since the last call, done in order. The main loop and the wait
// at the end take them after every intake of events.
void TakePlayerCommands();
// One command: the directions and the click are the mouse's own in play (the mouse device
// moved the hot spot and pressed the button already); every other one is done here.
void DoCommand(const PlayerCommand& command);

// After the banners the player may start another game: while it is offered, the keys and pad
// buttons that click or end the game ask for one instead (the mouse's click and Escape leave),
// and a notice says so for as long as it stands.
void OfferAnotherGame(bool offered);
bool AnotherGameAsked();
// The question, the offer and what was asked forgotten, as at a start.
void ForgetCommands();

// The sound's level after M (Toggle), the mute key (Off), minus or plus: the volume steps by
// VolumeStep within 0..100 % and turns the sound on.
inline constexpr int32_t VolumeStep = 10;
enum class LevelChange { Toggle, Off, Quieter, Louder };
SoundLevel Changed(const SoundLevel& level, LevelChange change);
// "Sound off", "Sound on", "Volume 60 %".
std::string LevelNotice(const SoundLevel& was, const SoundLevel& now);

}  // namespace MainM
