// The buttons' mouse test (strict borders, left button only) and the six
// actions with their limits.
#include "viewer/buttons.h"
#include "viewer/viewer_state.h"

#include <gtest/gtest.h>

namespace {

// One mouse state tried against the fixed button; left is the button value handed on as a number,
// 0 for not held.
struct PressCase {
    const char* name;
    int32_t mouseX, mouseY, left;
    bool pressed;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PressCase; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

// The button at (590, 5), 32 x 32: inside are 591..621 by 6..36.
TEST_P(ButtonPress, StrictlyInsideWithTheLeftButton) {
    const PressCase& c = GetParam();
    // The far borders are 590 + 32 = 622 and 5 + 32 = 37, and a mouse exactly on either must not
    // count as a press.
    EXPECT_EQ(IsButtonPressed(590, 5, 32, 32, c.mouseX, c.mouseY, c.left), c.pressed);
}

// The name of each case becomes part of the test name, so it must be unique within the suite and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress,
                         ::testing::Values(PressCase{"Inside", 600, 20, 1, true},
                                           PressCase{"FirstInnerPixels", 591, 6, 1, true},
                                           PressCase{"LastInnerPixels", 621, 36, 1, true},
                                           PressCase{"LeftBorder", 590, 20, 1, false},
                                           PressCase{"RightBorder", 622, 20, 1, false},
                                           PressCase{"TopBorder", 600, 5, 1, false},
                                           PressCase{"BottomBorder", 600, 37, 1, false},
                                           PressCase{"NoButton", 600, 20, 0, false},
                                           PressCase{"Outside", 100, 100, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three viewer values before a call and the same three after it. Listing all of them lets a
// case also catch an action that changes a value it should leave alone.
struct ActionCase {
    const char* name;
    const char* caption;
    double height;
    int32_t index;
    double altitude;
    int32_t pressed;
    double heightAfter;
    int32_t indexAfter;
    double altitudeAfter;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ButtonAction, ChangesItsValueWithinTheLimit) {
    const ActionCase& c = GetParam();
    // These are globals shared by the tests in the process, so each case sets all three before the
    // call and relies on no earlier result.
    CameraHeight = c.height;
    CameraIndex = c.index;
    IndicatedAltitude = c.altitude;
    EXPECT_EQ(ApplyButtonAction(c.caption, c.pressed), 0.0);
    // The height gets a tolerance of a few units in the last place, since Step is a rounded
    // fraction; the index and altitude move by whole numbers and are compared exactly.
    EXPECT_DOUBLE_EQ(CameraHeight, c.heightAfter);
    EXPECT_EQ(CameraIndex, c.indexAfter);
    EXPECT_EQ(IndicatedAltitude, c.altitudeAfter);
}

constexpr double Step = 0.026997840172786176;

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonAction,
    ::testing::Values(ActionCase{"Up", "UP", 4.0, 45, 1930, 1, 4.0 + Step, 45, 1930},
                      ActionCase{"UpToTheTop", "UP", 19.99, 45, 1930, 1, 20.0, 45, 1930},
                      ActionCase{"Down", "DOWN", 1.0, 45, 1930, 1, 1.0 - Step, 45, 1930},
                      ActionCase{"DownToTheBottom", "DOWN", -1.49, 45, 1930, 1, -1.5, 45, 1930},
                      ActionCase{"Right", ">>", 1.0, 45, 1930, 1, 1.0, 46, 1930},
                      ActionCase{"RightWraps", ">>", 1.0, 359, 1930, 1, 1.0, 0, 1930},
                      ActionCase{"LeftWraps", "<<", 1.0, 0, 1930, 1, 1.0, 359, 1930},
                      ActionCase{"Left", "<<", 1.0, 45, 1930, 1, 1.0, 44, 1930},
                      ActionCase{"AltUp", "ALT-up", 1.0, 45, 1930, 1, 1.0, 45, 1935},
                      ActionCase{"AltUpToTheTop", "ALT-up", 1.0, 45, 8895, 1, 1.0, 45, 8900},
                      ActionCase{"AltUpStaysAtTheTop", "ALT-up", 1.0, 45, 8900, 1, 1.0, 45, 8900},
                      ActionCase{"AltDownToTheBottom", "ALT-down", 1.0, 45, -495, 1, 1.0, 45, -500},
                      ActionCase{"AltDownStays", "ALT-down", 1.0, 45, -500, 1, 1.0, 45, -500},
                      ActionCase{"NotPressed", "UP", 4.0, 45, 1930, 0, 4.0, 45, 1930},
                      ActionCase{"OtherCase", "up", 4.0, 45, 1930, 1, 4.0, 45, 1930},
                      ActionCase{"Unknown", "ALT", 4.0, 45, 1930, 1, 4.0, 45, 1930},
                      ActionCase{"PressedAsAnyNonZero", "ALT-down", 1.0, 45, 100, 7, 1.0, 45, 95}),
    [](const auto& info) { return std::string(info.param.name); });

// No release is needed between calls: ten calls of 5 each take 1930 to 1980.
TEST(ButtonAction, HoldingRepeatsOncePerCall) {
    IndicatedAltitude = 1930;
    for (int frame = 0; frame < 10; ++frame)
        ApplyButtonAction("ALT-up", 1);
    EXPECT_EQ(IndicatedAltitude, 1980);
}

} // namespace
