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

std::string NewBestNotice(int32_t best) {
    return "New best score: " + std::to_string(best);
}

void GreetPlayer() {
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
