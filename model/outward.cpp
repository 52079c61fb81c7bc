// SPDX-License-Identifier: MIT
// outward.cpp -- the table of outward procedures the rules were handed
#include "model/outward.h"

namespace MainM {

namespace {

OutwardCalls given{};  // all empty until the game hands its own

}  // namespace

void GiveOutwardCalls(const OutwardCalls& calls) {
    if (!calls.GrowInBall || !calls.AnimateClearing || !calls.WriteSpawnDiagnostics ||
        !calls.GameOver || !calls.WaitForClick || !calls.sndPlaySoundA || !calls.ReportError ||
        !calls.EndProcess)
        throw PelloranError("the rules were handed a table of outward calls with a gap in it");
    given = calls;
}

const OutwardCalls& Outward() {
    if (!given.GrowInBall) throw PelloranError("the rules were handed no outward calls");
    return given;
}

}  // namespace MainM
