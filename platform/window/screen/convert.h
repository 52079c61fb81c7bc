// SPDX-License-Identifier: MIT
// convert.h -- the game's RGB565 pixels as the window's 32-bit ones, a row at a time, with SIMD
// where the processor has it
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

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
}  // namespace Platform
