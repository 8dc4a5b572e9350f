// Trigonometry in degrees and the number texts of the panel.
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// The angle reduced to [0, 360); whole multiples of 90 get exact results.
double ReducedDegrees(double degrees) {
    // fmod keeps the sign of its first argument: -90 stays -90 and becomes 270 below, and 450
    // becomes 90.
    double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}
} // namespace

double SineOfDegrees(double degrees) {
    double r = ReducedDegrees(degrees);
    // In doubles the sine of pi comes out near 1.2e-16 instead of 0, so quarter turns are answered
    // before the conversion to radians.
    if (r == 0.0 || r == 180.0)
        return 0.0;
    if (r == 90.0)
        return 1.0;
    if (r == 270.0)
        return -1.0;
    return std::sin(r * (std::numbers::pi / 180.0));
}

double CosineOfDegrees(double degrees) {
    double r = ReducedDegrees(degrees);
    if (r == 90.0 || r == 270.0)
        return 0.0;
    if (r == 0.0)
        return 1.0;
    if (r == 180.0)
        return -1.0;
    return std::cos(r * (std::numbers::pi / 180.0));
}

double SquareRoot(double value) {
    return std::sqrt(value);
}

EngineString ConvertRealToFixedText(double value, int32_t width, int32_t decimals) {
    // The limits keep the text inside the buffer: a sign, 309 digits, the point and 30 decimals
    // make 341 characters.
    width = width < 0 ? 0 : width > 64 ? 64 : width;
    decimals = decimals < 0 ? 0 : decimals > 30 ? 30 : decimals;
    // A double in %f has at most 309 integer digits.
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width), static_cast<int>(decimals),
                  value);
    return EngineString(text);
}

EngineString RealToText(double value) {
    if (value == 0.0)
        value = 0.0; // no "-0"
    char text[40];
    // Values of 1e10 and above need more than 10 digits and switch to exponent form: 1e10 gives
    // "1e+10".
    std::snprintf(text, sizeof text, "%.10g", value);
    return EngineString(text);
}

EngineString ConcatTextInt(const char* text, int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    EngineString s(text);
    AppendText(s, digits);
    return s;
}

EngineString ConcatStringText(const EngineString& s, const char* text) {
    EngineString joined(s);
    AppendText(joined, text);
    return joined;
}

EngineString ConcatRealText(double value, const char* text) {
    EngineString s = RealToText(value);
    AppendText(s, text);
    return s;
}

int32_t TruncateToInt32(double value) {
    // Converting an out-of-range double is undefined, so it is caught first. The negated test also
    // catches NaN, and the open bounds admit 2147483647.9, which truncates to 2147483647.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
