// SPDX-License-Identifier: MIT
// animate.cpp -- the grow-in of a new ball, the clearing and game-over animations, diagnostics
#include "render/animate.h"

#include <string>

#include "model/random.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/system.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "render/draw.h"
#include "render/scene.h"

namespace MainM {

namespace {

constexpr int32_t GrowFrames = 6;
constexpr int32_t FlySize = 44;
constexpr int32_t SlideStep = 10;
constexpr int32_t SlideEnd = 250;

// BallRow tile v without its last column and row: 39 x 39.
RECT BallSource(int32_t v) {
    const int32_t left = 40 * (v - 1);
    return RECT{left, BallRowY, left + 39, BallRowY + 39};
}

void FlipFrame() {
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
}

Animation playing = Animation::None;

// The animation's name for as long as it plays, an error that cuts it short included.
class Playing {
  public:
    explicit Playing(Animation animation) : before_(playing) { playing = animation; }
    ~Playing() { playing = before_; }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

  private:
    Animation before_;
};

}  // namespace

void GrowInBall(int32_t i, int32_t v) {
    const int32_t x = SpriteX(i), y = SpriteY(i);
    const RECT src = BallSource(v);
    // Straight onto the visible surface, from 9 x 9 up to 29 x 29 around one
    // centre: the next presented frame replaces it with the ball at full size.
    for (int32_t k = 15; k >= 5; --k)
        primarySurface->Blt(RECT{x + k, y + k, x + 39 - k, y + 39 - k}, atlasSurface.get(), src,
                            DDBLT_KEYSRC);
}

void AnimateClearing(ParticleList& particles, int16_t n) {
    if (n < 0 || n > MaxParticles)
        throw PelloranError("a group of " + std::to_string(n) +
                            " balls does not fit the particle list");
    const Playing clearing(Animation::Clearing);

    // The balls swell in place, one pixel on every side per frame.
    for (int32_t s = 0; s < GrowFrames; ++s) {
        DrawStillScene();
        for (int32_t p = 0; p < n; ++p) {
            const Particle& part = particles[p];
            backSurface->Blt(RECT{part.x - s, part.y - s, part.x + 39 + s, part.y + 39 + s},
                             atlasSurface.get(), BallSource(part.ballColour), DDBLT_KEYSRC);
        }
        FlipFrame();
    }

    // Then they rise off the top, shivering sideways, until the slowest has left.
    // A ball just below the top edge gets a destination partly above the screen;
    // the copy clips it to the surface.
    bool anyUp = true;
    while (anyUp) {
        DrawStillScene();
        for (int32_t p = 0; p < n; ++p) {
            Particle& part = particles[p];
            if (part.y <= 0) continue;
            const int32_t jitter = RndBelow(10) - 5;
            const int32_t left = part.x - 5 + jitter, top = part.y - 5;
            backSurface->Blt(RECT{left, top, left + FlySize, top + FlySize}, atlasSurface.get(),
                             BallSource(part.ballColour), DDBLT_KEYSRC);
            part.y = static_cast<int16_t>(part.y - part.speed);
            if (part.y < 0) part.y = 0;
        }
        anyUp = false;
        for (int32_t p = 0; p < n && !anyUp; ++p) anyUp = particles[p].y > 0;
        FlipFrame();
        DoEvents();
    }
}

void AnimateGameOver() {
    const Playing banners(Animation::Banners);
    for (int32_t i = 0; i <= SlideEnd; i += SlideStep) {
        DrawStillScene();
        DrawSprite(*backSurface, 202, i, GameOverBannerX, GameOverBannerY, GameOverBannerW,
                   GameOverBannerH);
        // Drawn second, the title lies on top where the two banners cross.
        DrawSprite(*backSurface, 209, 440 - i, TitleBannerX, TitleBannerY, TitleBannerW,
                   TitleBannerH);
        FlipFrame();
    }
}

Animation AnimationPlaying() {
    return playing;
}

std::string DiagnosticNumber(int32_t value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

void WriteSpawnDiagnostics(int32_t r, int32_t i) {
    primarySurface->SetForeColor(0x0000FF);  // pure red, as 0x00BBGGRR
    // The first line is a fixed text: it carries no game value.
    primarySurface->DrawText(0, 60, "Used= n/a", false);
    primarySurface->DrawText(0, 40, "N=" + DiagnosticNumber(r), false);
    primarySurface->DrawText(0, 20, "I=" + DiagnosticNumber(i), false);
}

}  // namespace MainM
