// SPDX-License-Identifier: MIT
// platform_scale_test.cpp -- parts of frames widened to 32 bits and enlarged, against the formula
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/screen/convert.h"
#include "platform/window/screen/scale.h"

namespace {

struct Part {
    int32_t width, height;
    int64_t inPitch, outPitch;
    int32_t factor;
};

// Rows that follow one another without a gap are converted as one long row; rows with a gap
// on either side one by one, and the gaps must keep what they held.
const Part Parts[] = {
    {640, 48, 640, 640, 1},  // a whole frame's rows, end to end
    {37, 5, 37, 37, 1},      // end to end, rows not a whole number of cache lines
    {1, 1, 1, 1, 1},         // a single pixel
    {37, 5, 41, 37, 1},      // a gap in the picture only
    {37, 5, 37, 45, 1},      // a gap in the window only
    {33, 4, 40, 80, 2},      // enlarged, gaps on both sides
    {21, 3, 21, 63, 3},      // enlarged, the picture's rows end to end
    {5, 2, 9, 20, 3},        // enlarged, short rows
};

class ScaleTest : public ::testing::TestWithParam<Part> {};

TEST_P(ScaleTest, EveryPixelIsTheFormulaAndTheGapsAreKept) {
    const Part part = GetParam();
    std::vector<uint16_t> in(static_cast<size_t>(part.inPitch * part.height));
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint16_t>(i * 40503u + 17);
    constexpr uint32_t Gap = 0x5A5A5A5A;
    const int64_t outRows = static_cast<int64_t>(part.height) * part.factor;
    std::vector<uint32_t> out(static_cast<size_t>(part.outPitch * outRows), Gap), scratch;
    Platform::ScaleRect(out.data(), part.outPitch, in.data(), part.inPitch, part.width, part.height,
                        part.factor, scratch);
    for (int64_t y = 0; y < outRows; ++y)
        for (int64_t x = 0; x < part.outPitch; ++x) {
            const uint32_t got = out[static_cast<size_t>(y * part.outPitch + x)];
            if (x >= static_cast<int64_t>(part.width) * part.factor) {
                ASSERT_EQ(got, Gap) << "gap at " << x << "," << y;
                continue;
            }
            const uint16_t from =
                in[static_cast<size_t>(y / part.factor * part.inPitch + x / part.factor)];
            ASSERT_EQ(got, Platform::ArgbOf565(from)) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Parts, ScaleTest, ::testing::ValuesIn(Parts));

}  // namespace
