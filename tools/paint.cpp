// SPDX-License-Identifier: MIT
// paint.cpp -- the generator's canvas, sampling helpers and picture writers
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "tools/assets.h"

namespace Assets {

// Blends and measures colours, tests points against shapes, and holds a float RGB canvas that can
// be written out as a picture. Shape painters ask Coverage how much of a pixel a shape fills, mix
// colours by that share and store the result with Put; finished tiles are joined with Paste.
// Saving goes through ToSurface, which rounds the floats to bytes. A pixel that was never painted
// stays at zero in all channels, and that zero marks it as transparent.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

float Luma(Rgb c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// e0 and e1 must differ, since their difference is the divisor. With edges 0 and 1, v = 0.25 gives
// 0.0625 * 2.5 = 0.156.
float SmoothStep(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Canvas::Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}

Rgb Canvas::Get(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

void Canvas::Put(int32_t x, int32_t y, Rgb c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Raises each channel to at least VisibleFloor, so a dark painted colour is not stored below
    // it.
    auto channel = [](float v) { return std::clamp(v, VisibleFloor, 255.0f); };
    pixels[size_t(y) * size_t(width) + size_t(x)] = {channel(c.r), channel(c.g), channel(c.b)};
}

void Canvas::Paste(const Canvas& tile, int32_t x, int32_t y) {
    for (int32_t ty = 0; ty < tile.height; ++ty)
        for (int32_t tx = 0; tx < tile.width; ++tx) {
            int32_t cx = x + tx, cy = y + ty;
            if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
            // Written directly rather than through Put, so the tile's zero pixels are copied as
            // zeros and replace what was there.
            pixels[size_t(cy) * size_t(width) + size_t(cx)] = tile.Get(tx, ty);
        }
}

// Samples the centres of an n by n grid inside the pixel, so n must be above 0. With n = 4 the
// offsets are 0.125, 0.375, 0.625 and 0.875.
float Coverage(const std::function<bool(float, float)>& inside, int32_t px, int32_t py, int32_t n) {
    int32_t hits = 0;
    for (int32_t sy = 0; sy < n; ++sy)
        for (int32_t sx = 0; sx < n; ++sx)
            if (inside(px + (sx + 0.5f) / n, py + (sy + 0.5f) / n)) ++hits;
    return float(hits) / float(n * n);
}

bool InsidePolygon(const std::vector<std::pair<float, float>>& poly, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        auto [xi, yi] = poly[i];
        auto [xj, yj] = poly[j];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. A
        // horizontal edge fails the first test, which also keeps yj - yi from being zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A segment of zero length is treated as the point a, avoiding a division by zero.
    float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Negative inside, zero on the outline, positive outside. For a box from 0 to 10 with corner 2,
// the centre gives -3 - 2 = -5 and (10, 5) gives 2 - 2 = 0.
float RoundedBoxDistance(float x, float y, float left, float top, float right, float bottom,
                         float corner) {
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    float qx = std::fabs(x - cx) - ((right - left) * 0.5f - corner);
    float qy = std::fabs(y - cy) - ((bottom - top) * 0.5f - corner);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - corner;
}

float Hash01(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so dropping the low 8 keeps the result below 1.
    return float(h >> 8) / float(1u << 24);
}

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Rounds the float canvas into a 24-bit surface; transparent pixels stay 0.
std::unique_ptr<SDL_Surface, SurfaceDeleter> ToSurface(const Canvas& canvas) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, canvas.width, canvas.height, 24, SDL_PIXELFORMAT_RGB24));
    if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (int32_t y = 0; y < canvas.height; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond 3 * width bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int32_t x = 0; x < canvas.width; ++x) {
            Rgb c = canvas.Get(x, y);
            row[3 * x] = byte(c.r);
            row[3 * x + 1] = byte(c.g);
            row[3 * x + 2] = byte(c.b);
        }
    }
    return surface;
}

}  // namespace

void SaveBmp(const Canvas& canvas, const std::string& path) {
    auto surface = ToSurface(canvas);
    if (SDL_SaveBMP(surface.get(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
}

void SaveJpg(const Canvas& canvas, const std::string& path, int32_t quality) {
    auto surface = ToSurface(canvas);
    if (IMG_SaveJPG(surface.get(), path.c_str(), quality) != 0)
        throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
}

}  // namespace Assets
