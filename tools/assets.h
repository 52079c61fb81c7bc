// SPDX-License-Identifier: MIT
// assets.h -- the pieces of the artwork and sound generator: a float canvas and the painters
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Assets {

// A colour in 0..255 sRGB units; float so that painters can blend freely.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);
float Luma(Rgb c);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float v);

// A picture under construction. Pixels that stay (0, 0, 0) are transparent in
// the game; Put keeps every painted pixel clear of black after the game's
// RGB565 conversion, so a dark painted pixel can never turn transparent.
struct Canvas {
    int32_t width = 0, height = 0;
    std::vector<Rgb> pixels;

    Canvas(int32_t w, int32_t h);
    Rgb Get(int32_t x, int32_t y) const;
    void Put(int32_t x, int32_t y, Rgb c);
    // Copies a whole canvas to (x, y), transparent pixels included.
    void Paste(const Canvas& tile, int32_t x, int32_t y);
};

// The darkest value a painted channel may take.
inline constexpr float VisibleFloor = 12.0f;

// Fraction of an n x n grid of sample points of pixel (px, py) that lie inside.
float Coverage(const std::function<bool(float, float)>& inside, int32_t px, int32_t py,
               int32_t n = 8);
bool InsidePolygon(const std::vector<std::pair<float, float>>& poly, float x, float y);
float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by);
// Signed distance to a rectangle with rounded corners: negative inside.
float RoundedBoxDistance(float x, float y, float left, float top, float right, float bottom,
                         float corner);

// A deterministic hash of integer coordinates to [0, 1), for texture.
float Hash01(uint32_t x, uint32_t y, uint32_t salt);

// 24-bit BMP / JPEG at the given quality; raise std::runtime_error on failure.
void SaveBmp(const Canvas& canvas, const std::string& path);
void SaveJpg(const Canvas& canvas, const std::string& path, int32_t quality);

// The seven ball colours, index 1..7 (index 0 unused).
Rgb BallColour(int32_t colour);
// The balls' glossy shading at unit normal (nx, ny, nz), lit from the upper left.
Rgb ShadeBall(float nx, float ny, float nz, Rgb albedo);
// Whether (u, v), relative to the centre of a mark of half-size s, lies in the colour's mark.
bool InsideColourSymbol(int32_t colour, float u, float v, float s);

// "alltiles.bmp": grid square, cursor, balls, markers, wildcard frames.
Canvas PaintAllTiles();

// Glyph pictures, rendered from the font at fontPath.
Canvas PaintLetters(const std::string& fontPath);                 // "abc.jpg"
Canvas PaintDigits(const std::string& fontPath, bool bestScore);  // "123.jpg", "123b.jpg"
Canvas PaintGameOverBanner(const std::string& fontPath);          // "gameover.bmp"
Canvas PaintTitleBanner(const std::string& fontPath);             // "pelloranDX.bmp"

// "back.jpg".
Canvas PaintBackdrop();

// The desktop icon, size x size pixels with an alpha channel, written as a PNG.
void WriteIcon(int32_t size, const std::string& path);

// The three sounds as 16-bit mono PCM WAV files.
void WriteAppearSound(const std::string& path);
void WriteNoWaySound(const std::string& path);
void WriteGameOverSound(const std::string& path);

}  // namespace Assets
