// SPDX-License-Identifier: MIT
// tiles.cpp -- the tile sheet: grid square, cursor, glossy balls, cell markers, the wildcard
#include <algorithm>
#include <array>
#include <cmath>

#include "render/atlas.h"
#include "tools/assets.h"

namespace Assets {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int32_t Tile = MainM::AtlasTile;

// Balls and markers are centred on the grid square, which lies 4 pixels up and
// left of the sprite position: sprite-local (16, 16) is the middle of the cell.
constexpr float CentreX = 16.0f, CentreY = 16.0f;
constexpr float BallRadius = 15.5f;
// Edge pixels less covered than this stay transparent; the rest blend towards RimDark.
constexpr float EdgeCut = 0.3f;
const Rgb RimDark{16, 16, 22};
// A ball's outline: a dark band this wide round the sphere, so that its edge
// stays one unbroken line on any ground, the bright highlight boxes included.
constexpr float RimWidth = 0.9f;

const std::array<Rgb, 8> ballColours{{
    {},
    {52, 104, 255},   // 1 blue
    {40, 200, 64},    // 2 green
    {24, 214, 224},   // 3 cyan
    {236, 44, 48},    // 4 red
    {222, 58, 222},   // 5 magenta
    {255, 210, 36},   // 6 yellow
    {236, 236, 240},  // 7 white
}};

float ToLinear(float v) {
    return std::pow(Clamp01(v / 255.0f), 2.2f);
}
float ToSrgb(float v) {
    return 255.0f * std::pow(Clamp01(v), 1.0f / 2.2f);
}

// Each colour's own mark, so that colours can be told apart without hue:
// 1 dot, 2 ring, 3 bar, 4 cross, 5 triangle, 6 square, 7 star. (u, v) is
// relative to the mark's centre, s its half-size in pixels.
bool InsideSymbol(int32_t colour, float u, float v, float s) {
    switch (colour) {
        case 1:
            return u * u + v * v < 0.62f * 0.62f * s * s;
        case 2: {
            float r2 = u * u + v * v;
            return r2 < s * s && r2 > 0.52f * 0.52f * s * s;
        }
        case 3:
            return DistanceToSegment(u, v, -0.72f * s, 0, 0.72f * s, 0) < 0.36f * s;
        case 4:
            return (std::fabs(u) < 0.3f * s && std::fabs(v) < s) ||
                   (std::fabs(v) < 0.3f * s && std::fabs(u) < s);
        case 5:
            return InsidePolygon({{0, -1.08f * s}, {1.0f * s, 0.66f * s}, {-1.0f * s, 0.66f * s}},
                                 u, v);
        case 6:
            return std::fabs(u) < 0.74f * s && std::fabs(v) < 0.74f * s;
        case 7: {
            std::vector<std::pair<float, float>> star;
            for (int32_t k = 0; k < 10; ++k) {
                float a = -Pi / 2 + k * Pi / 5;
                float r = (k % 2 == 0 ? 1.14f : 0.47f) * s;
                star.emplace_back(r * std::cos(a), r * std::sin(a) + 0.06f * s);
            }
            return InsidePolygon(star, u, v);
        }
        default:
            return false;
    }
}

struct Vec3 {
    float x, y, z;
};

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalize(Vec3 v) {
    float l = std::sqrt(Dot(v, v));
    return {v.x / l, v.y / l, v.z / l};
}

// Glossy plastic lit from the upper left: wrapped diffuse, a darker rim, a
// faint bounce from below, a sharp specular spot and a broad sheen.
Rgb ShadeSphere(Vec3 n, Rgb albedo) {
    const Vec3 light = Normalize({-0.45f, -0.62f, 0.65f});
    // The highlight sits further out than the light alone would put it, clear of the mark.
    const Vec3 glint = Normalize({-0.44f, -0.52f, 0.73f});
    const Vec3 half = Normalize({light.x, light.y, light.z + 1.0f});
    const Vec3 bounce = Normalize({0.4f, 0.8f, 0.3f});
    float diffuse = Clamp01((Dot(n, light) + 0.35f) / 1.35f);
    float fill = Clamp01(Dot(n, bounce)) * 0.18f;
    float rim = 0.5f + 0.5f * SmoothStep(0.0f, 0.55f, n.z);
    float specular = 0.95f * std::pow(Clamp01(Dot(n, glint)), 110.0f) +
                     0.12f * std::pow(Clamp01(Dot(n, half)), 10.0f);
    Rgb lin{ToLinear(albedo.r), ToLinear(albedo.g), ToLinear(albedo.b)};
    float k = (0.16f + 0.84f * diffuse + fill) * rim;
    return {ToSrgb(lin.r * k + specular), ToSrgb(lin.g * k + specular),
            ToSrgb(lin.b * k + specular)};
}

// Renders a sphere with its outline into a tile; albedoAt gives the surface
// colour at a sample point (tile coordinates) and its normal.
Canvas PaintSphere(Rgb rim, const std::function<Rgb(float, float, Vec3)>& albedoAt) {
    Canvas tile(Tile, Tile);
    constexpr int32_t n = 8;
    const float outer = BallRadius + RimWidth;
    for (int32_t py = 0; py < Tile; ++py)
        for (int32_t px = 0; px < Tile; ++px) {
            Rgb sum;
            int32_t hits = 0, rimHits = 0;
            for (int32_t sy = 0; sy < n; ++sy)
                for (int32_t sx = 0; sx < n; ++sx) {
                    float x = px + (sx + 0.5f) / n, y = py + (sy + 0.5f) / n;
                    float dx = x - CentreX, dy = y - CentreY;
                    float d2 = (dx * dx + dy * dy) / (BallRadius * BallRadius);
                    if (dx * dx + dy * dy < outer * outer) ++rimHits;
                    if (d2 >= 1.0f) continue;
                    Vec3 normal{dx / BallRadius, dy / BallRadius, std::sqrt(1.0f - d2)};
                    Rgb c = ShadeSphere(normal, albedoAt(x, y, normal));
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    ++hits;
                }
            if (float(rimHits) < 0.5f * float(n * n)) continue;
            Rgb mean = hits > 0 ? Scale(sum, 1.0f / float(hits)) : rim;
            tile.Put(px, py, Mix(rim, mean, float(hits) / float(rimHits)));
        }
    return tile;
}

Canvas PaintBall(int32_t colour) {
    Rgb base = ballColours[colour];
    // A light mark on the darker balls, a dark one on the light balls.
    Rgb mark = Luma(base) > 140 ? Scale(base, 0.22f) : Rgb{246, 246, 250};
    Rgb rim = Mix(Scale(base, 0.3f), RimDark, 0.4f);
    return PaintSphere(rim, [=](float x, float y, Vec3) {
        return InsideSymbol(colour, x - CentreX, y - CentreY, 6.0f) ? mark : base;
    });
}

// A beach ball of the seven colours turning about a pole that faces the viewer;
// frame f is turned by f eighths of a revolution.
Canvas PaintWildcard(int32_t frame) {
    static constexpr std::array<int32_t, 7> order{4, 6, 2, 3, 1, 5, 7};
    const Vec3 pole = Normalize({-0.3f, -0.4f, 0.87f});
    const Vec3 e1 = Normalize({pole.z, 0.0f, -pole.x});
    const Vec3 e2{pole.y * e1.z - pole.z * e1.y, pole.z * e1.x - pole.x * e1.z,
                  pole.x * e1.y - pole.y * e1.x};
    float turn = 2 * Pi * float(frame) / 8.0f;
    return PaintSphere(Rgb{34, 32, 40}, [=](float, float, Vec3 n) {
        if (Dot(n, pole) > 0.95f) return Rgb{248, 248, 250};
        float angle = std::atan2(Dot(n, e2), Dot(n, e1)) + turn;
        float slice = angle / (2 * Pi / 7.0f);
        int32_t k = int32_t(std::floor(slice)) % 7;
        if (k < 0) k += 7;
        return ballColours[order[size_t(k)]];
    });
}

// A flat tile recessed into the grid square in a muted version of the colour,
// with the colour's mark: never shaded like a ball.
Canvas PaintMarker(int32_t colour) {
    Canvas tile(Tile, Tile);
    Rgb base = ballColours[colour];
    Rgb muted = Mix(Scale(base, 0.5f), Rgb{34, 38, 52}, 0.3f);
    Rgb mark = Mix(base, Rgb{255, 255, 255}, 0.45f);
    constexpr float half = 15.5f, corner = 6.5f;
    auto boxDistance = [=](float x, float y) {
        return RoundedBoxDistance(x, y, CentreX - half, CentreY - half, CentreX + half,
                                  CentreY + half, corner);
    };
    for (int32_t py = 0; py < Tile; ++py)
        for (int32_t px = 0; px < Tile; ++px) {
            float cover = Coverage([&](float x, float y) { return boxDistance(x, y) < 0; }, px, py);
            if (cover < EdgeCut) continue;
            float x = px + 0.5f, y = py + 0.5f;
            float depth = -boxDistance(x, y);
            // Recessed: the upper-left inner edge lies in shadow, the lower-right catches light.
            float side = ((x - CentreX) + (y - CentreY)) / (2 * half);
            float bevel = 1.0f - SmoothStep(0.5f, 3.0f, depth);
            Rgb c = Scale(muted, 1.0f + 0.55f * bevel * side - 0.04f * (y - CentreY) / half);
            float markCover = Coverage(
                [&](float sx, float sy) {
                    return InsideSymbol(colour, sx - CentreX, sy - CentreY, 6.5f);
                },
                px, py);
            c = Mix(c, mark, markCover);
            tile.Put(px, py, Mix(RimDark, c, SmoothStep(EdgeCut, 1.0f, cover)));
        }
    return tile;
}

// A slightly raised slate square; every pixel is painted.
Canvas PaintGridSquare() {
    Canvas tile(Tile, Tile);
    for (int32_t y = 0; y < Tile; ++y)
        for (int32_t x = 0; x < Tile; ++x) {
            Rgb c = Mix(Rgb{36, 41, 56}, Rgb{27, 30, 42}, float(y) / (Tile - 1));
            int32_t fromTopLeft = std::min(x, y), fromBottomRight = Tile - 1 - std::max(x, y);
            if (fromTopLeft == 0)
                c = {66, 73, 96};
            else if (fromBottomRight == 0)
                c = {14, 15, 21};
            else if (fromTopLeft == 1)
                c = Mix(c, Rgb{66, 73, 96}, 0.45f);
            else if (fromBottomRight == 1)
                c = Mix(c, Rgb{14, 15, 21}, 0.45f);
            tile.Put(x, y, c);
        }
    return tile;
}

// A white arrow with a dark outline whose tip is the tile's top-left pixel,
// the pointer's hot spot.
Canvas PaintCursor() {
    Canvas tile(Tile, Tile);
    const std::vector<std::pair<float, float>> arrow{{0.0f, 0.0f},  {0.0f, 22.0f},  {5.2f, 17.0f},
                                                     {9.2f, 25.5f}, {12.8f, 24.0f}, {8.9f, 15.6f},
                                                     {15.8f, 15.6f}};
    auto edgeDistance = [&](float x, float y) {
        float d = 1e9f;
        for (size_t i = 0, j = arrow.size() - 1; i < arrow.size(); j = i++)
            d = std::min(d, DistanceToSegment(x, y, arrow[j].first, arrow[j].second, arrow[i].first,
                                              arrow[i].second));
        return d;
    };
    constexpr float stroke = 1.1f;
    for (int32_t py = 0; py < Tile; ++py)
        for (int32_t px = 0; px < Tile; ++px) {
            float outer = Coverage(
                [&](float x, float y) {
                    return InsidePolygon(arrow, x, y) || edgeDistance(x, y) < stroke;
                },
                px, py);
            bool hotSpot = px == 0 && py == 0;
            if (outer < EdgeCut && !hotSpot) continue;
            float inner = Coverage(
                [&](float x, float y) {
                    return InsidePolygon(arrow, x, y) && edgeDistance(x, y) > stroke;
                },
                px, py);
            Rgb fill = Mix(Rgb{255, 255, 255}, Rgb{206, 214, 232}, float(py) / 26.0f);
            tile.Put(px, py, Mix(Rgb{18, 18, 26}, fill, outer > 0 ? inner / outer : 0.0f));
        }
    return tile;
}

}  // namespace

Rgb BallColour(int32_t colour) {
    return ballColours[size_t(colour)];
}

Rgb ShadeBall(float nx, float ny, float nz, Rgb albedo) {
    return ShadeSphere({nx, ny, nz}, albedo);
}

bool InsideColourSymbol(int32_t colour, float u, float v, float s) {
    return InsideSymbol(colour, u, v, s);
}

// Laid out as the game's atlas expects: "alltiles.bmp" is loaded at the atlas's origin.
Canvas PaintAllTiles() {
    using namespace MainM;
    Canvas sheet(AllTilesW, AllTilesH);
    sheet.Paste(PaintGridSquare(), GridSquareX, GridSquareY);
    sheet.Paste(PaintCursor(), CursorAtlasX, CursorAtlasY);
    for (int32_t k = 1; k <= 7; ++k) {
        sheet.Paste(PaintBall(k), Tile * (k - 1), BallRowY);
        sheet.Paste(PaintMarker(k), Tile * (k - 1), MarkerRowY);
    }
    sheet.Paste(PaintWildcard(0), WildcardTileX, BallRowY);
    for (int32_t f = 0; f < 8; ++f) sheet.Paste(PaintWildcard(f), Tile * f, FlickerRowY);
    return sheet;
}

}  // namespace Assets
