// SPDX-License-Identifier: MIT
// match.cpp -- colour groups of five or more: cleared, scored, recoloured and animated
#include "model/match.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "model/mainm.h"
#include "model/outward.h"
#include "model/random.h"

namespace MainM {

namespace {

// A ball of the cell's own colour, or a wildcard of any frame.
bool Matches(const BoardCell& cell) {
    return cell.ball > 7 || cell.ball == cell.colour;
}

}  // namespace

void ClearMatches() {
    // Counted once, before anything is cleared: a freed cell is empty and can
    // never join a later colour's group, so each group is exactly its count.
    std::array<uint8_t, 8> matchCount{};
    for (const BoardCell& cell : Board)
        if (cell.colour >= 1 && cell.colour <= 7 && Matches(cell)) ++matchCount[cell.colour];

    // The counts are the groups, so a group too large for the list or a score past its
    // largest value is refused here, before a ball, a point or a random draw is taken.
    int32_t clearing = 0;
    for (uint8_t k = 1; k <= 7; ++k) {
        if (matchCount[k] < 5) continue;
        if (matchCount[k] > MaxParticles)
            throw PelloranError("a colour group of " + std::to_string(matchCount[k]) +
                                " balls does not fit the particle list of " +
                                std::to_string(MaxParticles));
        clearing += matchCount[k];
    }
    if (score > std::numeric_limits<int32_t>::max() - 3 * clearing)
        throw PelloranError("the score has run past its largest value");

    ParticleList particles{};
    for (uint8_t k = 1; k <= 7; ++k) {
        int16_t n = 0;
        if (matchCount[k] < 5) continue;
        // The scan takes no more than the counted group, which is all the list holds.
        for (int32_t j = 0; j < BoardCells && n < matchCount[k]; ++j) {
            BoardCell& cell = Board[j];
            if (cell.colour != k || !Matches(cell)) continue;
            score += 3;
            --ballCount;
            int16_t x = static_cast<int16_t>(SpriteX(j));
            int16_t y = static_cast<int16_t>(SpriteY(j));
            ++n;
            int16_t b = cell.ball;
            cell.ball = 0;
            if (b > 8) b = 8;
            Particle& p = particles[n - 1];
            p.x = x;
            p.y = y;
            p.speed = static_cast<int16_t>(RndBelow(4) + 8);
            p.ballColour = b;
            cell.colour = static_cast<uint8_t>(RndBelow(7) + 1);
        }
        Outward().AnimateClearing(particles, n);
    }
}

}  // namespace MainM
