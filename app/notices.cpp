// SPDX-License-Identifier: MIT
// notices.cpp -- what the game says to the player over the picture, and when
#include "app/notices.h"

#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace MainM {

namespace {

// Long enough to read twice; the first move ends it sooner.
constexpr uint32_t GreetingMs = 15000;
constexpr uint32_t SoundOffMs = 3000;
constexpr uint32_t NewBestMs = 3000;

struct Greeting {
    bool showing = false;  // shown at this start, and no move made since
};

Greeting greeting;

}  // namespace

const char* const GreetingNotice =
    "Click a ball, then a cell; five on their colour score. F1: controls";
const char* const SoundOffNotice = "The sound is off: M turns it on";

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

std::string NewBestNotice(int32_t best) {
    return "New best score: " + std::to_string(best);
}

void GreetPlayer() {
    SetNoticeTexts(NoticeTexts{
        .endQuestion = "Escape again to quit",
        .anotherGame = "Enter or N: play again, click or Escape: leave",
        .helpCard = HelpCard,
    });
    if (!CurrentSoundLevel().on) ShowNotice(SoundOffNotice, SoundOffMs);
    greeting.showing = !KeptSettings().played;
    if (greeting.showing) ShowNotice(GreetingNotice, GreetingMs);
}

void PlayerMoved() {
    if (!greeting.showing) return;
    greeting.showing = false;
    HideNotice(GreetingNotice);
    ChangeKeptSettings([](Settings& s) { s.played = true; });
}

void SayNewBest(int32_t newScore, int32_t oldBest) {
    if (newScore > oldBest) ShowNotice(NewBestNotice(newScore), NewBestMs);
}

}  // namespace MainM
