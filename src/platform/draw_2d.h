// The fixed-function 2D drawing state and the untextured 2D primitives:
// pixels of the settings' screen (800 x 480) or of an off-screen target,
// origin at the top-left corner, y downwards, alpha blending on. Colours
// are 0x00BBGGRR; a colour equal to the drawing colour key is drawn with
// alpha 0. The frame clear colour is the frame's (platform/frame.h).
//  [X] 2D state for the window or a target, rectangles, lines
//  [ ] no textures here: sprites, batches and text sit in the images layer
#pragma once
#include <cstdint>

// The colour that 2D drawing turns transparent; the images layer keeps it
// equal to its sprite colour key. 0x8000FF at start, -1 for none.
extern int32_t DrawingColorKey;

// Ends 3D drawing: draws into the window's framebuffer with the 2D state
// over the settings' screen (viewport the window's drawable size).
void BeginDrawing2D();

// The 2D state over an area of width x height pixels drawn into the
// framebuffer that is bound now (the window's or an off-screen target's):
// viewport (0, 0, width, height), y downwards, depth, lighting, culling,
// fog and the second texture unit off, blending of alpha on, colour white.
void ApplyDrawing2DState(int32_t viewportWidth, int32_t viewportHeight, int32_t width,
                         int32_t height);

// The 0x00BBGGRR colour as GL's red, green, blue from 0 to 1, and alpha 1.
void ColourToRgba(int32_t colour, float rgba[4]);

// Sets the current GL colour from a 0x00BBGGRR colour (alpha 255, or 0 for
// the drawing colour key); WhiteDrawingColor goes back to plain white.
void SetDrawingColor(int32_t colour);
void WhiteDrawingColor();

// Fills the pixels x .. x + width - 1 by y .. y + height - 1.
void FillRectangle2D(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);

// A 1-pixel line from (x1, y1) to (x2, y2), both end pixels included.
void RenderLine2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
