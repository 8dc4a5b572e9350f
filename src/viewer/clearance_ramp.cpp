// BuildClearanceRamp over the 2D context's render target and batches.
#include "viewer/clearance_ramp.h"

#include "images/polygon_batch.h"
#include "images/render_targets.h"
#include "platform/draw_2d.h"
#include "platform/number_text.h"

int32_t RampBandRows = 0;
int32_t RampBandColor = 0;
int32_t RampLowColor = 0;
int32_t RampHighColor = 0;

namespace {
// One flat untextured quad (sprite 0 has no image) from row top to row
// bottom, clipped by the target.
void FillRows(double top, double bottom, int32_t color) {
    BeginPolygonBatch(0, BatchModeFan);
    AddBatchVertex(0, top, 0, 0, color);
    AddBatchVertex(0, bottom, 0, 0, color);
    AddBatchVertex(16, bottom, 0, 0, color);
    AddBatchVertex(16, top, 0, 0, color);
    FlushPolygonBatch();
}
} // namespace

int32_t ClearanceRampRow(double altitude) {
    return TruncateToInt32((altitude + 512.0) / 9500.0 * 1024.0);
}

double BuildClearanceRamp(double altitude) {
    RampBandColor = 0x00FFFF;
    RampLowColor = 0x00B200;
    RampHighColor = 0x0000D2;
    RampBandRows = 32;
    SelectRenderTarget(0);
    // Rows as reals: b - 32 cannot wrap whatever the altitude.
    double b = ClearanceRampRow(altitude);
    FillRectangle2D(0, 0, 16, 1024, RampHighColor);
    FillRows(0, b - RampBandRows, RampLowColor);
    FillRows(b - RampBandRows, b, RampBandColor);
    SelectRenderTarget(-1);
    return 0.0;
}
