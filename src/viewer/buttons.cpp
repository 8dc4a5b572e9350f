// DrawButton and ApplyButtonAction over the 2D context and the main
// routine's state.
#include "viewer/buttons.h"

#include "images/fonts.h"
#include "images/polygon_batch.h"
#include "images/text.h"
#include "platform/frame.h"
#include "viewer/viewer_state.h"

// Draws a panel button, tests the mouse against it and changes the camera or altitude while it is
// held. DrawButton reads the mouse afresh into these shared variables, picks the image by the
// result of IsButtonPressed and passes the caption to ApplyButtonAction, so the caption is both
// the label and the key of the action.
int32_t MouseX = 0;
int32_t MouseY = 0;
int32_t MouseLeftButton = 0;
int32_t MouseRightButton = 0;

bool IsButtonPressed(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mouseX,
                     int32_t mouseY, int32_t left) {
    // In 64 bits: x + width cannot wrap.
    return int64_t(x) < mouseX && mouseX < int64_t(x) + width && int64_t(y) < mouseY &&
           mouseY < int64_t(y) + height && left == 1;
}

double DrawButton(int32_t x, int32_t y, int32_t width, int32_t height, const EngineString& caption,
                  int32_t normalImage, int32_t pressedImage) {
    int32_t cellWidth = 0, cellHeight = 0;
    FontCellSizeCommand(cellWidth, cellHeight);
    ReadMouseInput(MouseX, MouseY, MouseLeftButton, MouseRightButton);
    int32_t pressed = IsButtonPressed(x, y, width, height, MouseX, MouseY, MouseLeftButton) ? 1 : 0;
    int32_t image = pressed ? pressedImage : normalImage;

    double left = x, top = y, right = double(x) + width, bottom = double(y) + height;
    // The corners follow the outline from the top left, which the fan needs to form a quad.
    BeginPolygonBatch(image, BatchModeFan);
    AddBatchVertex(left, top, 0, 0, 0xFF0000);
    AddBatchVertex(left, bottom, 0, 31, 0xFF0000);
    AddBatchVertex(right, bottom, 31, 31, 0x800000);
    AddBatchVertex(right, top, 31, 0, 0x808000);
    FlushPolygonBatch();

    // The image chosen for the current state decides, so a button with one image of -1 shows its
    // caption in that state only.
    if (image == -1) {
        int64_t textWidth = int64_t(cellWidth) * caption.Length;
        // Centres the caption: width 100 and 4 cells of 10 give an offset of 30. A pressed caption
        // moves one pixel right and down, and one wider than the button starts left of it.
        double textX = double(x) + double((int64_t(width) - textWidth) / 2) + pressed;
        double textY = double(y) + double((int64_t(height) - cellHeight) / 2) + pressed;
        RenderTextCommand(caption, textX, textY, 1);
    }
    EngineString copy(caption);
    ApplyButtonAction(copy, pressed);
    return 0.0;
}

double ApplyButtonAction(const EngineString& caption, int32_t pressed) {
    if (IsStringEqualToText(caption, "UP")) {
        if (pressed) {
            // Each direction checks only its own limit: a step up from 19.99 gives about 20.017
            // and is held to 20.
            double h = CameraHeight + CameraHeightStep;
            CameraHeight = h > 20.0 ? 20.0 : h;
        }
    } else if (IsStringEqualToText(caption, "DOWN")) {
        if (pressed) {
            double h = CameraHeight - CameraHeightStep;
            CameraHeight = h < -1.5 ? -1.5 : h;
        }
    } else if (IsStringEqualToText(caption, ">>")) {
        if (pressed) {
            // The index runs from 0 to 359 and wraps: 358 gives 359, and 359 gives 360, which
            // becomes 0.
            int32_t i = CameraIndex >= 359 ? 360 : CameraIndex + 1;
            CameraIndex = i > 359 ? 0 : i;
        }
    } else if (IsStringEqualToText(caption, "<<")) {
        if (pressed) {
            // The wrap the other way: 0 gives -1, which becomes 359.
            int32_t i = CameraIndex <= 0 ? -1 : CameraIndex - 1;
            CameraIndex = i < 0 ? 359 : i;
        }
    } else if (IsStringEqualToText(caption, "ALT-up")) {
        if (pressed) {
            // A last step may be shorter than 5: 8897 gives 8902 and is held to 8900.
            double a = IndicatedAltitude + 5.0;
            IndicatedAltitude = a >= 8900.0 ? 8900.0 : a;
        }
    } else if (IsStringEqualToText(caption, "ALT-down")) {
        if (pressed) {
            double a = IndicatedAltitude - 5.0;
            IndicatedAltitude = a <= -500.0 ? -500.0 : a;
        }
    }
    return 0.0;
}
