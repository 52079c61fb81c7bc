// SPDX-License-Identifier: MIT
// platform_fit_test.cpp -- the picture fitted to its letterbox by hand, against the plain
// formula of a linearly filtered texture, whole and in parts
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/window/screen/fit.h"

namespace {

using Platform::FitPlan;
using Platform::PictureRect;

struct Tap {
    int32_t from;
    uint32_t weight;
};

// One side of a texture of size x factor texels sampled linearly at the centres of outSize
// pixels, clamped at the edges, the fraction rounded to 256ths.
Tap PlainTap(int32_t i, int32_t size, int32_t factor, int32_t outSize) {
    const int64_t texels = static_cast<int64_t>(size) * factor;
    long double place = (i + 0.5L) * texels / outSize - 0.5L;
    if (place < 0) place = 0;
    auto texel = static_cast<int64_t>(std::floor(place));
    auto weight = static_cast<int64_t>(std::floor((place - texel) * 256 + 0.5L));
    if (weight == 256) ++texel, weight = 0;
    const int64_t next = std::min(texel + 1, texels - 1);
    if (next / factor == texel / factor) weight = 0;
    return Tap{static_cast<int32_t>(texel / factor), static_cast<uint32_t>(weight)};
}

uint32_t Wide(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t p = a >> shift & 255, q = b >> shift & 255;
        out |= ((p * (256 - weight) + q * weight + 128) >> 8) << shift;
    }
    return out;
}

// The fitted picture pixel by pixel: across first, each row's result in whole levels, then
// down.
std::vector<uint32_t> PlainFit(const std::vector<uint16_t>& picture, int32_t width, int32_t height,
                               int32_t factor, int32_t outWidth, int32_t outHeight) {
    std::vector<uint32_t> out(static_cast<size_t>(outWidth) * outHeight);
    const auto at = [&](int32_t x, int32_t y) {
        return Wide(picture[static_cast<size_t>(y) * width + x]);
    };
    std::vector<Tap> columns;
    for (int32_t x = 0; x < outWidth; ++x) columns.push_back(PlainTap(x, width, factor, outWidth));
    for (int32_t y = 0; y < outHeight; ++y) {
        const Tap down = PlainTap(y, height, factor, outHeight);
        for (int32_t x = 0; x < outWidth; ++x) {
            const Tap across = columns[static_cast<size_t>(x)];
            const auto row = [&](int32_t r) {
                const int32_t next = std::min(across.from + 1, width - 1);
                return Mix(at(across.from, r), at(next, r), across.weight);
            };
            const uint32_t top = row(down.from);
            const uint32_t bottom = down.weight ? row(down.from + 1) : top;
            out[static_cast<size_t>(y) * outWidth + x] = Mix(top, bottom, down.weight);
        }
    }
    return out;
}

std::vector<uint16_t> Noise(int32_t width, int32_t height, uint32_t seed) {
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height);
    for (uint16_t& p : picture) {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    return picture;
}

struct Case {
    int32_t width, height, factor, outWidth, outHeight;
};

// The letterboxes of the common desktops, a 4K one, sizes whose steps fall unevenly, a
// picture shrunk into a small window, and pictures of a pixel's width.
const Case Cases[] = {
    {640, 480, 1, 1024, 768},  {640, 480, 1, 1200, 900}, {640, 480, 2, 1440, 1080},
    {640, 480, 4, 2880, 2160}, {640, 480, 1, 1000, 750}, {37, 23, 2, 101, 63},
    {37, 23, 3, 112, 70},      {640, 480, 1, 320, 240},  {41, 29, 1, 27, 19},
    {1, 1, 1, 13, 13},         {2, 3, 5, 17, 29},
};

std::string Name(const Case& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " by " +
           std::to_string(c.factor) + " to " + std::to_string(c.outWidth) + "x" +
           std::to_string(c.outHeight);
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Every way this processor has (AVX-512, AVX2, one pixel at a time) into a window wider than
// the letterbox whose pixels around it must stay as they were; a failure names the way and the
// first pixel that differs.
class FitByEveryWay : public ::testing::TestWithParam<std::tuple<Case, Platform::FitPath>> {};

TEST_P(FitByEveryWay, EveryPixelIsThePlainFormulaAndNothingAroundIsTouched) {
    const auto [c, path] = GetParam();
    const std::vector<uint16_t> picture = Noise(c.width, c.height, 7);
    const std::vector<uint32_t> expected =
        PlainFit(picture, c.width, c.height, c.factor, c.outWidth, c.outHeight);
    const FitPlan plan =
        Platform::MakeFitPlan(c.width, c.height, c.factor, c.outWidth, c.outHeight);
    constexpr uint32_t Guard = 0x5A5A5A5A;
    const int64_t pitch = c.outWidth + 19;
    std::vector<uint32_t> window(static_cast<size_t>(pitch * (c.outHeight + 2)), Guard);
    Platform::FitScratch scratch;
    Platform::FitRectBy(path, plan, window.data() + pitch + 3, pitch, picture.data(), c.width,
                        PictureRect{0, 0, c.outWidth, c.outHeight}, scratch);
    for (int64_t y = 0; y < c.outHeight + 2; ++y)
        for (int64_t x = 0; x < pitch; ++x) {
            const uint32_t got = window[static_cast<size_t>(y * pitch + x)];
            const bool inside = y >= 1 && y <= c.outHeight && x >= 3 && x < 3 + c.outWidth;
            const uint32_t want =
                inside ? expected[static_cast<size_t>((y - 1) * c.outWidth + x - 3)] : Guard;
            ASSERT_EQ(got, want) << Platform::FitPathName(path) << ", " << Name(c) << ": "
                                 << (inside ? "pixel " : "outside the letterbox, ") << x - 3 << ","
                                 << y - 1 << " is " << Hex(got) << ", not " << Hex(want);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Letterboxes, FitByEveryWay,
    ::testing::Combine(::testing::ValuesIn(Cases), ::testing::ValuesIn(Platform::FitPaths())),
    [](const ::testing::TestParamInfo<std::tuple<Case, Platform::FitPath>>& info) {
        const Case& c = std::get<0>(info.param);
        std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "by" +
                           std::to_string(c.factor) + "to" + std::to_string(c.outWidth) + "x" +
                           std::to_string(c.outHeight) + "_";
        for (const char* ch = Platform::FitPathName(std::get<1>(info.param)); *ch; ++ch)
            if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
        return name;
    });

class FitTest : public ::testing::TestWithParam<Case> {};

// A change anywhere, fitted only where it reaches, leaves the whole letterbox as fitting the
// changed picture afresh would: no seam at the edges of the part, however it falls.
TEST_P(FitTest, AChangedPartFittedWhereItReachesMatchesTheWholeFitted) {
    const Case c = GetParam();
    std::vector<uint16_t> picture = Noise(c.width, c.height, 11);
    const FitPlan plan =
        Platform::MakeFitPlan(c.width, c.height, c.factor, c.outWidth, c.outHeight);
    Platform::FitScratch scratch;
    std::vector<uint32_t> out(static_cast<size_t>(c.outWidth) * c.outHeight);
    Platform::FitRect(plan, out.data(), c.outWidth, picture.data(), c.width,
                      PictureRect{0, 0, c.outWidth, c.outHeight}, scratch);
    const PictureRect parts[] = {
        {0, 0, 1, 1},
        {c.width - 1, c.height - 1, c.width, c.height},
        {c.width / 3, c.height / 2, c.width / 3 + 1, c.height / 2 + 1},
        {c.width / 5, c.height / 7, std::min(c.width / 2 + 1, c.width),
         std::min(c.height / 3 + 2, c.height)},
        {0, c.height / 2, c.width, c.height},
    };
    uint32_t seed = 3;
    for (PictureRect part : parts) {
        // The parts of a picture one pixel high (or wide) stay inside it.
        part.right = std::min(part.right, c.width);
        part.bottom = std::min(part.bottom, c.height);
        SCOPED_TRACE(Name(c) + " part " + std::to_string(part.left) + "," +
                     std::to_string(part.top) + " to " + std::to_string(part.right) + "," +
                     std::to_string(part.bottom));
        for (int32_t y = part.top; y < part.bottom; ++y)
            for (int32_t x = part.left; x < part.right; ++x) {
                seed = seed * 1664525u + 1013904223u;
                picture[static_cast<size_t>(y) * c.width + x] = static_cast<uint16_t>(seed >> 16);
            }
        const PictureRect reach = Platform::FitReach(plan, part);
        EXPECT_GT(reach.right, reach.left);
        EXPECT_GT(reach.bottom, reach.top);
        Platform::FitRect(plan, out.data(), c.outWidth, picture.data(), c.width, reach, scratch);
        const std::vector<uint32_t> expected =
            PlainFit(picture, c.width, c.height, c.factor, c.outWidth, c.outHeight);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], expected[i]) << "at " << i % static_cast<size_t>(c.outWidth) << ","
                                           << i / static_cast<size_t>(c.outWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Letterboxes, FitTest, ::testing::ValuesIn(Cases));

// Enlarged by the whole factor first, a pixel keeps its own colour over most of its square:
// only the columns and rows at the edges of the enlarged pixels are blended, the fewer the
// larger the factor.
TEST(FitTaps, OnlyTheEdgesOfTheEnlargedPixelsAreBlended) {
    struct Side {
        int32_t factor, outSize;
        double mostBlended;  // share of the columns
    };
    for (const Side side : {Side{1, 1024, 1.0}, Side{2, 1440, 0.6}, Side{4, 2880, 0.35}}) {
        SCOPED_TRACE(side.outSize);
        const Platform::FitTaps taps = Platform::MakeTaps(640, side.factor, side.outSize);
        int32_t blended = 0;
        for (size_t i = 0; i < taps.from.size(); ++i) {
            blended += taps.weight[i] != 0 ? 1 : 0;
            if (i > 0) {
                EXPECT_LE(taps.from[i] - taps.from[i - 1], 1);
            }
        }
        EXPECT_EQ(taps.from.front(), 0);
        EXPECT_EQ(taps.from.back(), 639);
        EXPECT_EQ(taps.weight.front(), 0);
        EXPECT_EQ(taps.weight.back(), 0);
        EXPECT_LE(blended, side.mostBlended * side.outSize);
    }
}

}  // namespace
