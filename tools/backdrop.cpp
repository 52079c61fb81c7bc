// SPDX-License-Identifier: MIT
// backdrop.cpp -- the 800 x 600 background: a calm dark night-blue with a lit frame round the board
#include <cmath>

#include "model/geometry.h"
#include "render/atlas.h"
#include "tools/assets.h"

namespace Assets {

namespace {

constexpr int32_t Width = MainM::BackdropW, Height = MainM::BackdropH;
// The board as it lands on the picture, which the game shows shrunk to the screen.
constexpr float ToPicture = float(Width) / MainM::ScreenWidth;
constexpr float BoardLeft = MainM::BoardLeft * ToPicture, BoardTop = MainM::BoardTop * ToPicture;
constexpr float BoardRight = MainM::BoardRight * ToPicture;
constexpr float BoardBottom = MainM::BoardBottom * ToPicture;

struct Bubble {
    float x, y, radius, strength;
    Rgb colour;
};

// Soft, faint discs of the ball colours in the side margins, away from the
// score line; placed by a fixed hash so every run paints the same picture.
std::vector<Bubble> Bubbles() {
    std::vector<Bubble> bubbles;
    for (uint32_t k = 0; k < 18; ++k) {
        bool right = k % 2 == 1;
        float x = right ? 650 + 140 * Hash01(k, 1, 7) : 15 + 140 * Hash01(k, 1, 7);
        float y = 150 + 440 * Hash01(k, 2, 7);
        float radius = 14 + 34 * Hash01(k, 3, 7);
        float strength = 0.05f + 0.07f * Hash01(k, 4, 7);
        bubbles.push_back({x, y, radius, strength, BallColour(int32_t(k % 7) + 1)});
    }
    return bubbles;
}

}  // namespace

Canvas PaintBackdrop() {
    Canvas canvas(Width, Height);
    const auto bubbles = Bubbles();
    for (int32_t py = 0; py < Height; ++py)
        for (int32_t px = 0; px < Width; ++px) {
            float x = px + 0.5f, y = py + 0.5f;
            float fy = y / Height;
            Rgb c = Mix(Rgb{30, 36, 66}, Rgb{15, 18, 36}, SmoothStep(0.0f, 1.0f, fy));

            // A broad glow behind the board.
            float gx = (x - 400) / 460, gy = (y - 300) / 400;
            float glow = std::exp(-2.2f * (gx * gx + gy * gy));
            c = Mix(c, Rgb{44, 52, 92}, 0.55f * glow);

            for (const Bubble& b : bubbles) {
                float d = std::hypot(x - b.x, y - b.y) / b.radius;
                if (d >= 1.15f) continue;
                float body = 1.0f - SmoothStep(0.75f, 1.0f, d);
                float ring = std::exp(-std::pow((d - 0.93f) / 0.06f, 2.0f)) * 0.6f;
                c = Mix(c, b.colour, b.strength * (0.6f * body + ring));
            }

            // The board sits in a recess: a soft shadow outside it and a thin lit rim.
            float edge = RoundedBoxDistance(x, y, BoardLeft - 6, BoardTop - 6, BoardRight + 6,
                                            BoardBottom + 6, 10);
            if (edge > 0) c = Scale(c, 1.0f - 0.35f * std::exp(-edge / 14.0f));
            float rim = std::exp(-std::pow(edge / 1.6f, 2.0f));
            float rimLight = 0.7f + 0.3f * (1.0f - fy);
            c = Mix(c, Rgb{92, 110, 170}, 0.55f * rim * rimLight);

            float vx = (x - 400) / 400, vy = (y - 300) / 300;
            c = Scale(c, 1.0f - 0.28f * SmoothStep(0.45f, 1.6f, vx * vx + vy * vy));

            // A little grain, so the gradients never band.
            float grain = (Hash01(uint32_t(px), uint32_t(py), 3) - 0.5f) * 3.0f;
            canvas.Put(px, py, {c.r + grain, c.g + grain, c.b + grain});
        }
    return canvas;
}

}  // namespace Assets
