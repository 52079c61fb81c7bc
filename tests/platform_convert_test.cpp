// SPDX-License-Identifier: MIT
// platform_convert_test.cpp -- frames converted to 32 bits: every way this machine has against
// the pixel formula, each named when it differs
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/screen/convert.h"

namespace {

using Platform::ArgbOf565;
using Platform::RowConverter;

// Each test body runs once for every RowConverter that Platform::RowConverters() lists, and
// ArgbOf565 is the reference that all of them must match pixel for pixel.
class Conversion : public ::testing::TestWithParam<RowConverter> {};

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

TEST_P(Conversion, EveryValueMatchesThePixelFormula) {
    const RowConverter way = GetParam();
    std::vector<uint16_t> all(65536);
    // Index and pixel value are the same number here, so a mismatch at p names the 16-bit value
    // that was converted wrongly.
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);
    std::vector<uint32_t> wide(all.size());
    way.convert(wide.data(), all.data(), static_cast<int64_t>(all.size()));
    for (size_t p = 0; p < all.size(); ++p)
        ASSERT_EQ(wide[p], ArgbOf565(all[p])) << way.name << " converts " << p << " to "
                                              << Hex(wide[p]) << ", not " << Hex(ArgbOf565(all[p]));
}

// Every short row at every place in a cache line exercises each ragged end; a guard pixel on
// each side must stay untouched.
TEST_P(Conversion, ShortRowsStayInsideTheRow) {
    const RowConverter way = GetParam();
    std::vector<uint16_t> all(65536);
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);
    constexpr uint32_t Guard = 0x12345678;
    for (int64_t n = 1; n <= 80; ++n)
        for (int64_t place = 0; place < 16; ++place) {
            // The row is laid out as place + 1 guards, n pixels and one last guard. With place 3
            // and n 5 it has 10 entries: pixels at 4 to 8, guards at 3 and 9.
            std::vector<uint32_t> row(static_cast<size_t>(place + n + 2), Guard);
            // The source moves with the length, so rows differ in content as well as in size. The
            // furthest read ends below 701 * 80 + 15 + 80 = 56175, inside the 65536 values.
            const uint16_t* from = all.data() + 701 * n + place;
            way.convert(row.data() + 1 + place, from, n);
            for (int64_t x = 0; x < n; ++x)
                ASSERT_EQ(row[static_cast<size_t>(1 + place + x)], ArgbOf565(from[x]))
                    << way.name << ", a row of " << n << " at " << place << ": pixel " << x
                    << " of value " << from[x];
            ASSERT_EQ(row[static_cast<size_t>(place)], Guard)
                << way.name << " wrote before a row of " << n << " at " << place;
            ASSERT_EQ(row.back(), Guard)
                << way.name << " wrote past a row of " << n << " at " << place;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, Conversion, ::testing::ValuesIn(Platform::RowConverters()),
                         [](const ::testing::TestParamInfo<RowConverter>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so other characters are dropped. Two ways whose
                             // names differ only in those would clash.
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
