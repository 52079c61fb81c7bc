// SPDX-License-Identifier: MIT
// fit.h -- where the picture goes on the window, and the picture enlarged by a whole factor and
// fitted to its letterbox with linear filtering, in the window's own pixels
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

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

// Where each column (or each row) of the letterbox takes its colour from: the picture's pixel
// `from`, with weight / 256 of the next one blended in. A weight is never given where both
// lie in one enlarged pixel.
struct FitTaps {
    std::vector<int32_t> from;
    std::vector<uint16_t> weight;
};

// The taps of a picture's side of size pixels, enlarged by factor and then filtered to
// outSize pixels: as a texture is sampled at the centre of each pixel it covers, clamped at
// its edges, the fraction rounded to 256ths.
FitTaps MakeTaps(int32_t size, int32_t factor, int32_t outSize);

// One picture size fitted to one letterbox, worked out once for every frame that follows.
struct FitPlan {
    int32_t width = 0, height = 0;        // the picture
    int32_t outWidth = 0, outHeight = 0;  // its letterbox
    FitTaps columns, rows;
    // The columns in blocks of eight for SIMD (the last one padded): the block's first
    // picture column, and for each of its columns the offset from it and the weight twice,
    // as two 16-bit halves.
    std::vector<int32_t> blockFrom;
    std::vector<int32_t> blockOffset;
    std::vector<int32_t> pairOffset;  // the same from the first column of the even block
    std::vector<uint32_t> blockWeight;
    std::vector<uint8_t> blockBlends;
    bool blocksUsable = false;  // every column reads within the pixels its vector loads
};

FitPlan MakeFitPlan(int32_t width, int32_t height, int32_t factor, int32_t outWidth,
                    int32_t outHeight);

// The letterbox pixels that read a pixel of the picture's rectangle `changed` (each reads its
// own picture pixel and, when blended, the next one): the part to fit and send again after that
// change. Empty (right <= left) when none.
PictureRect FitReach(const FitPlan& plan, const PictureRect& changed);

// Rows of the picture filtered across, kept between calls.
struct FitScratch {
    std::vector<uint32_t> converted;
    std::vector<uint32_t> across[2];
    int32_t acrossRow[2] = {-1, -1};
};

// The ways of fitting, by the widest vectors they use.
enum class FitPath { Avx512, Avx2, Plain };
// The ways this processor has, fastest first (FitRect's); the last is one pixel at a time.
std::vector<FitPath> FitPaths();
const char* FitPathName(FitPath path);

// Part part of the letterbox (in its own coordinates) from the RGB565 picture (pitch in
// pixels) into out, where the letterbox's top left goes (pitch in pixels).
void FitRect(const FitPlan& plan, uint32_t* out, int64_t outPitch, const uint16_t* picture,
             int64_t pitch, const PictureRect& part, FitScratch& scratch);
// The same by one way of those FitPaths gives, for its tests.
void FitRectBy(FitPath path, const FitPlan& plan, uint32_t* out, int64_t outPitch,
               const uint16_t* picture, int64_t pitch, const PictureRect& part,
               FitScratch& scratch);

// One channel of a and one of b blended: (a (256 - weight) + b weight + 128) / 256.
uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t weight);

}  // namespace Platform
