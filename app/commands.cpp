// SPDX-License-Identifier: MIT
// commands.cpp -- the player's commands done: the Escape question, another game, the sound's
// level, full screen, the help card, and the notices that say so
#include "app/commands.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/settings.h"
#include "platform/system.h"

namespace MainM {

namespace {

// Long enough to read twice.
constexpr uint32_t LevelMs = 2000;
// The offer stays until it is answered.
constexpr uint32_t UntilHidden = std::numeric_limits<uint32_t>::max();

// The question before the game ends: the first ask shows it, a second within its time ends the
// game. Times are the event clock's, compared by unsigned difference so that it may wrap.
struct EndQuestion {
    bool asked = false;
    uint32_t since = 0;
    // True when this ask ends the game.
    bool Ask(uint32_t now) {
        if (asked && now - since < EndQuestionMs) return true;
        asked = true;
        since = now;
        return false;
    }
};

struct CommandsState {
    EndQuestion question;
    bool offered = false;  // another game is offered, after the banners
    bool asked = false;    // and the player asked for it
};

CommandsState commands;

void ChangeLevel(LevelChange change) {
    const SoundLevel was = CurrentSoundLevel();
    const SoundLevel level = Changed(was, change);
    SetSoundLevel(level);
    ChangeKeptSettings([level](Settings& s) { s.sound = level; });
    ShowNoticeNow(LevelNotice(was, level), LevelMs);
    // Said in place of the offer, which comes back after it.
    if (commands.offered) {
        HideNotice(AnotherGameNotice);
        ShowNotice(AnotherGameNotice, UntilHidden);
    }
}

}  // namespace

const char* const EndQuestionNotice = "Escape again to quit";
const char* const AnotherGameNotice = "Enter or N: play again, click or Escape: leave";
const char* const HelpCard =
    "How to play\n"
    "Move the balls so that five or more of one colour stand on cells of that colour,\n"
    "anywhere on the board: they fly off and score 3 points each. After every move\n"
    "two new balls appear, and the game ends when the board is full.\n"
    "\n"
    "Mouse: click a ball, then an empty cell: it rolls there if a path is free.\n"
    "    The right button ends the game.\n"
    "Keys: the arrows go from cell to cell, Enter or Space clicks.\n"
    "    N or F2 ends the game; after the banners it plays again.\n"
    "    Escape twice, Ctrl+Q or Ctrl+W quits.    F1 or ?: this card.\n"
    "    M: sound off and on; minus and plus: volume.    Alt+Enter or F11: full screen.\n"
    "Pad: the D-pad or the left stick moves, A clicks, Y ends the game and plays again,\n"
    "    Back twice quits, Start: full screen.\n"
    "Touch: tap a ball, then an empty cell.\n"
    "After the banners: Enter, Space, N or A plays again; a click or Escape leaves.\n"
    "\n"
    "Any key or click closes this card.";

void DoCommand(const PlayerCommand& c) {
    // Held, only the volume steps again.
    if (c.repeat && c.command != Command::Quieter && c.command != Command::Louder) return;
    switch (c.command) {
        case Command::Click:
        case Command::NewGame:
            if (commands.offered) commands.asked = true;
            break;
        case Command::FullScreen:
            SwitchFullScreen();
            break;
        case Command::Mute:
            ChangeLevel(LevelChange::Toggle);
            break;
        case Command::SoundOff:
            ChangeLevel(LevelChange::Off);
            break;
        case Command::Quieter:
            ChangeLevel(LevelChange::Quieter);
            break;
        case Command::Louder:
            ChangeLevel(LevelChange::Louder);
            break;
        case Command::End:
            // Once the game is over nothing is lost: Escape leaves at once, as a click does.
            if (!commands.offered && !commands.question.Ask(c.at)) {
                ShowNoticeNow(EndQuestionNotice, EndQuestionMs);
                break;
            }
            CloseGameWindow();
            HideNotice(EndQuestionNotice);
            break;
        case Command::Quit:
            CloseGameWindow();
            HideNotice(EndQuestionNotice);
            break;
        case Command::Help:
            ShowCard(HelpCard);
            break;
        case Command::Nothing:
        case Command::Left:
        case Command::Right:
        case Command::Up:
        case Command::Down:
            break;
    }
}

void TakePlayerCommands() {
    PlayerCommand command;
    while (TakePlayerCommand(command)) DoCommand(command);
}

// The offer is said once what the game says at its end (a new best score) has been said; a
// question Escape asked in play goes at once, and the offer goes once it is answered.
void OfferAnotherGame(bool offered) {
    // What the player asked in play (the N that ended the game, say) means what it did then.
    if (offered) TakePlayerCommands();
    commands.offered = offered;
    commands.asked = false;
    commands.question = EndQuestion{};
    KeysPressButtons(!offered);
    if (offered) {
        HideNotice(EndQuestionNotice);
        ShowNotice(AnotherGameNotice, UntilHidden);
    } else {
        HideNotice(AnotherGameNotice);
    }
}

bool AnotherGameAsked() {
    return commands.asked;
}

void ForgetCommands() {
    commands = CommandsState{};
}

SoundLevel Changed(const SoundLevel& level, LevelChange change) {
    SoundLevel next = level;
    switch (change) {
        case LevelChange::Toggle:
            next.on = !level.on;
            break;
        case LevelChange::Off:
            next.on = false;
            break;
        case LevelChange::Quieter:
        case LevelChange::Louder: {
            const int32_t step = change == LevelChange::Louder ? VolumeStep : -VolumeStep;
            // A volume between steps (from the settings file) goes to the next step.
            const int32_t base = (level.volume + (step < 0 ? VolumeStep - 1 : 0)) / VolumeStep;
            next.volume = std::clamp(base * VolumeStep + step, 0, 100);
            next.on = true;
            break;
        }
    }
    return next;
}

std::string LevelNotice(const SoundLevel& was, const SoundLevel& now) {
    if (was.on != now.on && was.volume == now.volume) return now.on ? "Sound on" : "Sound off";
    if (!now.on) return "Sound off";
    return "Volume " + std::to_string(now.volume) + " %";
}

}  // namespace MainM
