// Polygon batches: vertices in screen pixels with texture coordinates in
// pixels of a sprite's image (from its top-left corner) and a colour that
// multiplies the texture, drawn as triangle fans (mode 0), separate
// triangles (1) or triangle strips (2). A sprite without an image draws
// the colours alone.
#pragma once
#include "images/context_2d.h"

#include <cstdint>

constexpr int32_t BatchModeFan = 0;
constexpr int32_t BatchModeTriangles = 1;
constexpr int32_t BatchModeStrip = 2;

// Starts a batch (dropping one not flushed). An unknown mode makes a batch
// that draws nothing.
void BeginPolygonBatch(DuzaVEVazodure& context, int32_t spriteId, int32_t mode);
// Adds a vertex: u = px / TextureWidth, v = (Height - py) / TextureHeight.
void AddBatchVertex(DuzaVEVazodure& context, double x, double y, double u, double v,
                    int32_t colour);
// Ends the present primitive; the vertices after it form a new one of the
// same mode, drawn by the same flush.
void SplitPolygonBatch(DuzaVEVazodure& context);
// Draws the batch and empties it.
void FlushPolygonBatch(DuzaVEVazodure& context);

// The command forms on the platform's context.
void BeginPolygonBatch(int32_t spriteId, int32_t mode);
void AddBatchVertex(double x, double y, double u, double v, int32_t colour);
void SplitPolygonBatch();
void FlushPolygonBatch();
