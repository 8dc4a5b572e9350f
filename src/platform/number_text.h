// Numbers and their texts: sine and cosine of degrees, square root, reals in
// fixed notation, and the concatenations the panel texts are built with.
//  [X] exact sine and cosine at whole multiples of 90 degrees
//  [ ] no locale: "." is always the decimal point
#pragma once
#include "platform/engine_string.h"

#include <cstdint>

double SineOfDegrees(double degrees);
double CosineOfDegrees(double degrees);
// The square root; a negative value gives NaN.
double SquareRoot(double value);

// The real in fixed notation with the given decimals, right-aligned in a
// field of at least width characters: (5, 4, 0) gives "   5", (-40, 4, 0)
// gives " -40". Width is taken from 0 to 64, decimals from 0 to 30.
EngineString ConvertRealToFixedText(double value, int32_t width, int32_t decimals);

// The real as text: up to 10 significant digits, no trailing zeros and no
// trailing "." (1930.0 gives "1930", 0.5 gives "0.5"); -0 gives "0".
EngineString RealToText(double value);

// text + value in decimal.
EngineString ConcatTextInt(const char* text, int32_t value);
// s + text.
EngineString ConcatStringText(const EngineString& s, const char* text);
// The real as RealToText gives it + text.
EngineString ConcatRealText(double value, const char* text);

// A real truncated toward zero to int32; NaN and values outside the int32
// range give -2147483648, as the statistics of the panel show them.
int32_t TruncateToInt32(double value);
