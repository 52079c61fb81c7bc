// SPDX-License-Identifier: MIT
// page.h -- the player's files in a page, kept in the browser's own storage (web/storage.js):
// every change handed over, and the best score a closed page would lose; nothing on the desktop
#pragma once

#include <cstdint>
#include <string>

// The browser keeps a change to the player's files only once the page is told: it writes in
// the background and the game goes on, and never lowers a best score another tab stored
// meanwhile. Every change the files layer makes is handed over so.
void KeepInPageStorage();

// A page may be reloaded or closed in the middle of a game, and then no game over comes to keep
// its score: the page is told the best score a game over would keep now (the best so far, or
// the game's own score above it), and keeps it in the best-score file gameFileName when it is
// hidden or goes, never over a higher one stored meanwhile (another tab's). Nothing on the
// desktop, where a closed window ends the game and keeps its score.
void OfferBestScoreToPage(const std::string& gameFileName, int32_t best);
