// SPDX-License-Identifier: MIT
// screen.h -- how the window back end's screen brings the picture to the window: the choice of
// renderer, the picture's place, conversion, changes found and enlarged
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DirectDrawSurface7;

namespace Platform {

// What the choice of renderer goes by: SDL_RENDER_DRIVER from the environment (empty when
// unset) and whether the machine has a graphics card's device node.
struct RendererFacts {
    std::string driverHint;
    bool graphicsDevice = false;
};
// A renderer as made: its name, whether SDL calls it accelerated and gave it vsync, and the
// rasteriser its OpenGL names (empty when it is not OpenGL).
struct RendererDescription {
    bool made = false;
    std::string name;
    bool accelerated = false;
    bool vsync = false;
    std::string rasteriser;
};
enum class ScreenKind { WindowPixels, Accelerated };
bool ShouldTryAccelerated(const RendererFacts& facts);
ScreenKind ChooseScreen(const RendererFacts& facts, const RendererDescription& made);

// Where a width x height picture goes on an output: enlarged by factor (0: shrunk to fit),
// then, unless wholeFactor, fitted to the largest area of its shape; centred.
struct PictureArea {
    int32_t factor = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureArea&) const = default;
};
PictureArea FitPicture(int32_t outWidth, int32_t outHeight, int32_t width, int32_t height,
                       bool wholeFactor);
// How the screen shows the picture: its pictureWidth x pictureHeight pixels in area of an output
// of outWidth x outHeight pixels, for a window of windowWidth x windowHeight coordinates (more
// pixels than coordinates on a desktop that scales).
struct Letterbox {
    PictureArea area;
    int32_t pictureWidth = 0, pictureHeight = 0;
    int32_t windowWidth = 0, windowHeight = 0;
    int32_t outWidth = 0, outHeight = 0;
    bool operator==(const Letterbox&) const = default;
};
// A part of a picture: left, top, right, bottom, right and bottom exclusive.
struct PictureRect {
    int32_t left, top, right, bottom;
};

// An RGB565 pixel as ARGB8888, the low bits of each channel filled from its high ones so that
// white stays white.
uint32_t ArgbOf565(uint16_t pixel);
// The rectangle's ARGB8888 pixels (pitch in pixels) as ABGR8888, red and blue changed over.
void SwapRedBlue(uint32_t* pixels, int64_t pitch, int32_t width, int32_t height);
// A row of width pixels through ArgbOf565, with SIMD where the processor has it.
void ConvertRow(uint32_t* out, const uint16_t* in, int64_t width);
// One way of converting a row, named for the instructions it uses.
struct RowConverter {
    const char* name;
    void (*convert)(uint32_t* out, const uint16_t* in, int64_t width);
};
// Every way this machine has of converting a row, fastest first (ConvertRow's); the last is
// ArgbOf565 one pixel at a time.
std::vector<RowConverter> RowConverters();
// Where picture differs from shown, as bands of rows: copies those parts into shown. Only the
// rows marked in onlyRows are looked at, when given; the others are known to be the same.
// Returns how many rows it compared.
int32_t FindChanges(const DirectDrawSurface7& picture, std::vector<uint16_t>& shown,
                    std::vector<PictureRect>& changes, const std::vector<uint8_t>* onlyRows);
// A width x height part of an RGB565 picture through ArgbOf565, each pixel made a square of
// factor x factor; out is where the part's top left goes, pitches in pixels.
void ScaleRect(uint32_t* out, int64_t outPitch, const uint16_t* in, int64_t inPitch, int32_t width,
               int32_t height, int32_t factor, std::vector<uint32_t>& scratch);

}  // namespace Platform
