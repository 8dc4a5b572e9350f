// Degrees, the fixed-notation text of the bounds report and the panel's
// number texts.
#include "platform/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Degrees, WholeQuadrantsAreExactAndOthersMatchRadians) {
    // These comparisons are exact on purpose. M_PI is rounded, so std::sin(M_PI) gives about
    // 1.2e-16 rather than 0; whole quadrants must not go through radians.
    EXPECT_EQ(SineOfDegrees(0), 0.0);
    EXPECT_EQ(SineOfDegrees(90), 1.0);
    EXPECT_EQ(SineOfDegrees(180), 0.0);
    EXPECT_EQ(SineOfDegrees(-90), -1.0);
    EXPECT_EQ(CosineOfDegrees(90), 0.0);
    EXPECT_EQ(CosineOfDegrees(360), 1.0);
    // 540 is one full turn and 180 degrees more, so the angle is reduced before the quadrant is
    // chosen.
    EXPECT_EQ(CosineOfDegrees(540), -1.0);
    EXPECT_NEAR(SineOfDegrees(45), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(CosineOfDegrees(45), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(SineOfDegrees(359), -std::sin(M_PI / 180), 1e-15);
    EXPECT_NEAR(SineOfDegrees(-30), -0.5, 1e-15);
    EXPECT_EQ(SquareRoot(16.0), 4.0);
}

TEST(FixedText, RightAlignedWithoutDecimals) {
    EXPECT_STREQ(ConvertRealToFixedText(5, 4, 0).c_str(), "   5");
    EXPECT_STREQ(ConvertRealToFixedText(360, 4, 0).c_str(), " 360");
    EXPECT_STREQ(ConvertRealToFixedText(1201, 4, 0).c_str(), "1201");
    EXPECT_STREQ(ConvertRealToFixedText(-40, 4, 0).c_str(), " -40");
    // The width is a minimum: a text longer than 4 characters is kept whole, never cut.
    EXPECT_STREQ(ConvertRealToFixedText(-2147483648.0, 4, 0).c_str(), "-2147483648");
    EXPECT_STREQ(ConvertRealToFixedText(2.5, 6, 2).c_str(), "  2.50");
    // 1e308 has 309 digits before the point, so the text cannot be built in a small fixed buffer.
    EXPECT_EQ(ConvertRealToFixedText(1e308, 4, 0).Length, 309);
}

TEST(PanelText, RealsShowUpToTenDigitsWithoutATrailingPoint) {
    EXPECT_STREQ(ConcatRealText(1930.0, " m").c_str(), "1930 m");
    EXPECT_STREQ(ConcatRealText(-500.0, " m").c_str(), "-500 m");
    EXPECT_STREQ(ConcatRealText(0.5, "").c_str(), "0.5");
    // Negative zero loses its sign, which printf's %g would keep as "-0".
    EXPECT_STREQ(ConcatRealText(-0.0, "").c_str(), "0");
    EXPECT_STREQ(ConcatRealText(1.0 / 3.0, "").c_str(), "0.3333333333");
    EXPECT_STREQ(ConcatRealText(62.5, "").c_str(), "62.5");
}

TEST(PanelText, IntegersAndStrings) {
    EXPECT_STREQ(ConcatTextInt("Faces: ", 179402).c_str(), "Faces: 179402");
    EXPECT_STREQ(ConcatTextInt("(FL", -90).c_str(), "(FL-90");
    EXPECT_STREQ(ConcatStringText(ConcatTextInt("(FL", 60), ")").c_str(), "(FL60)");
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates the
    // number would overflow.
    EXPECT_STREQ(ConcatTextInt("", INT32_MIN).c_str(), "-2147483648");
}

TEST(PanelText, TruncationTowardZeroAndOverflow) {
    EXPECT_EQ(TruncateToInt32(1852.9), 1852);
    EXPECT_EQ(TruncateToInt32(-2778.7), -2778);
    // The fraction is dropped before the range matters, so this value still fits although it is
    // above INT32_MAX. 2147483648.0 is the first that does not.
    EXPECT_EQ(TruncateToInt32(2147483647.5), 2147483647);
    // Values out of range and NaN all give INT32_MIN. A plain C++ cast is undefined for them, so
    // the range has to be checked first.
    EXPECT_EQ(TruncateToInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(-1.85e14), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(std::nan("")), INT32_MIN);
}

} // namespace
