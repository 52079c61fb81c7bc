// SPDX-License-Identifier: MIT
// platform_convert_test.cpp -- frames converted to 32 bits: every way this machine has against
// the pixel formula
#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

TEST(Conversion, EveryWayOfConvertingMatchesThePixelFormula) {
    EXPECT_TRUE(FrameConversionIsExact());
}

}  // namespace
