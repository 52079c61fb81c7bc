// SPDX-License-Identifier: MIT
// icon.cpp -- the desktop icon: a corner of the board with three lit balls, drawn at any size
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/assets.h"

namespace Assets {

namespace {

// Everything is laid out on the unit square, so that every size is the same picture.
constexpr float Margin = 0.04f, Corner = 0.2f;
constexpr float BoardLeft = 0.13f, CellSide = 0.2467f, CellInset = 0.018f, CellCorner = 0.05f;
constexpr float BallRadius = 0.098f;

// The cells' own colours, row by row; the balls stand on cells of their colour, lit as in play.
constexpr std::array<std::array<int32_t, 3>, 3> cellColours{{{2, 5, 1}, {6, 4, 3}, {6, 7, 2}}};
struct Ball {
    int32_t row, column, colour;
};
constexpr std::array<Ball, 3> balls{{{0, 2, 1}, {1, 1, 4}, {2, 0, 6}}};

struct Sample {
    Rgb colour;
    float alpha = 0;
};

float CellCentre(int32_t i) {
    return BoardLeft + CellSide * (float(i) + 0.5f);
}

bool HasBall(int32_t row, int32_t column) {
    return std::any_of(balls.begin(), balls.end(),
                       [&](const Ball& b) { return b.row == row && b.column == column; });
}

// What the icon shows at (x, y) of the unit square.
Sample At(float x, float y) {
    if (RoundedBoxDistance(x, y, Margin, Margin, 1 - Margin, 1 - Margin, Corner) > 0) return {};
    const float edge = -RoundedBoxDistance(x, y, Margin, Margin, 1 - Margin, 1 - Margin, Corner);
    Rgb c = Mix(Rgb{44, 50, 68}, Rgb{22, 25, 36}, Clamp01((y - Margin) / (1 - 2 * Margin)));
    if (edge < 0.018f) c = Mix(Rgb{92, 102, 134}, c, edge / 0.018f);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t k = 0; k < 3; ++k) {
            const float left = BoardLeft + CellSide * float(k) + CellInset;
            const float top = BoardLeft + CellSide * float(r) + CellInset;
            const float right = left + CellSide - 2 * CellInset;
            const float bottom = top + CellSide - 2 * CellInset;
            if (RoundedBoxDistance(x, y, left, top, right, bottom, CellCorner) > 0) continue;
            const Rgb own = BallColour(cellColours[size_t(r)][size_t(k)]);
            c = HasBall(r, k) ? own : Mix(Scale(own, 0.45f), Rgb{34, 38, 52}, 0.3f);
        }
    for (const Ball& b : balls) {
        const float dx = (x - CellCentre(b.column)) / BallRadius;
        const float dy = (y - CellCentre(b.row)) / BallRadius;
        const float d2 = dx * dx + dy * dy;
        if (d2 >= 1.0f) continue;
        if (d2 > 0.86f) return {{18, 18, 26}, 1};  // the dark outline every ball has
        const Rgb base = BallColour(b.colour);
        const Rgb mark = Luma(base) > 140 ? Scale(base, 0.22f) : Rgb{246, 246, 250};
        const bool marked = InsideColourSymbol(b.colour, dx, dy, 0.42f);
        return {ShadeBall(dx, dy, std::sqrt(1.0f - d2), marked ? mark : base), 1};
    }
    return {c, 1};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

void WriteIcon(int32_t size, const std::string& path) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    constexpr int32_t n = 6;  // n x n samples a pixel: smooth edges at 48 pixels too
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (int32_t py = 0; py < size; ++py) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(py) * size_t(surface->pitch);
        for (int32_t px = 0; px < size; ++px) {
            Rgb sum;
            float cover = 0;
            for (int32_t sy = 0; sy < n; ++sy)
                for (int32_t sx = 0; sx < n; ++sx) {
                    const Sample s = At((float(px) + (float(sx) + 0.5f) / n) / float(size),
                                        (float(py) + (float(sy) + 0.5f) / n) / float(size));
                    sum = {sum.r + s.colour.r * s.alpha, sum.g + s.colour.g * s.alpha,
                           sum.b + s.colour.b * s.alpha};
                    cover += s.alpha;
                }
            const Rgb mean = cover > 0 ? Scale(sum, 1.0f / cover) : Rgb{};
            uint8_t* out = row + 4 * px;
            out[0] = byte(mean.r);
            out[1] = byte(mean.g);
            out[2] = byte(mean.b);
            out[3] = byte(255.0f * cover / float(n * n));
        }
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
}

}  // namespace Assets
