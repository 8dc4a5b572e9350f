// The panel's six image buttons. Every frame DrawButton draws a button,
// tests the mouse against it (strictly inside, left button down) and
// applies its action while it is held, so a held button repeats once a
// frame. The actions move the camera around its circle, raise and lower it,
// and raise and lower the indicated altitude, each within its limits.
#pragma once
#include "platform/engine_string.h"

#include <cstdint>

// The mouse as the last DrawButton of the frame read it.
extern int32_t MouseX;
extern int32_t MouseY;
extern int32_t MouseLeftButton;
extern int32_t MouseRightButton;

// The step of "UP" and "DOWN": 50 m in nautical miles.
constexpr double CameraHeightStep = 50.0 / 1852.0;

// Draws the button's image (the pressed image while pressed) as a quad
// tinted blue to the left, darker blue at the bottom right and teal at the
// top right; a button whose image is -1 shows its caption instead. Then
// applies the caption's action when pressed. Returns 0.0.
double DrawButton(int32_t x, int32_t y, int32_t width, int32_t height, const EngineString& caption,
                  int32_t normalImage, int32_t pressedImage);

// True when (mouseX, mouseY) lies strictly inside the button and the left
// button is down: the border pixels do not count.
bool IsButtonPressed(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mouseX,
                     int32_t mouseY, int32_t left);

// When pressed is not 0: the action of the caption ("UP", "DOWN", ">>",
// "<<", "ALT-up", "ALT-down", compared exactly) on CameraHeight, CameraIndex
// or IndicatedAltitude, held to its limit. Any other caption does nothing.
// Returns 0.0.
double ApplyButtonAction(const EngineString& caption, int32_t pressed);
