// SPDX-License-Identifier: MIT
// scale.h -- where a frame differs from what the screen shows, and a part of it enlarged by a
// whole factor
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/screen/fit.h"

class DirectDrawSurface7;

namespace Platform {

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
