// SPDX-License-Identifier: MIT
// page.cpp -- the player's files in a page: the browser's storage told of every change and of
// the best score at stake; nothing on the desktop
#include "platform/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/paths.h"

void KeepInPageStorage() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module['keepStorage']) Module['keepStorage']();
    });
#endif
}

void OfferBestScoreToPage(const std::string& gameFileName, int32_t best) {
#ifdef __EMSCRIPTEN__
    const std::string path = HostPath(gameFileName);
    EM_ASM(
        {
            if (Module['bestScoreAtStake']) Module['bestScoreAtStake'](UTF8ToString($0), $1);
        },
        path.c_str(), best);
#else
    (void)gameFileName;
    (void)best;
#endif
}
