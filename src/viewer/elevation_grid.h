// The viewer's elevation grid record: the terrain model's centre, which the
// terrain bounds write and the main routine reads, and a square grid of
// (Size + 1) x (Size + 1) cells with its four operations. Every cell access
// is bounds-tested; each operation returns 0.0, which no caller reads.
#pragma once
#include "platform/engine_string.h"
#include "viewer/viewer_arrays.h"

#include <cstdint>

struct ElevationGrid {
    int32_t IsSetUp = 0;
    int32_t Size = 0; // n: cells [0..n][0..n]
    int32_t MinElevation = 0;
    int32_t MaxElevation = 0;
    double CenterZ = 0.0;
    double CenterX = 0.0;
    double CenterY = 0.0;
    DimArray<GridCell> Cells; // cell [i][j] is element i + j x (n + 1)
};

// The one grid of the program.
extern ElevationGrid TerrainGrid;

// (n + 1) x (n + 1) zeroed cells; IsSetUp 1.
double SizeElevationGrid(ElevationGrid& grid, int32_t n);

// Fills the cells from a text file of "X,Y,Z" lines, line i x (n + 1) + j to
// cell [i][j]; a line of other than 3 parts leaves its cell alone, a negative
// Z is stored as 0. A name that does not open leaves the grid as it was. A
// file with fewer lines than cells fills the cells it has lines for, leaves
// the rest as they were and the status at 3; the program goes on.
double LoadElevationGrid(ElevationGrid& grid, const EngineString& fileName);

// MinElevation = the lowest Z other than -32768 (32000 when none is lower),
// MaxElevation = the highest Z (-99999 when no cell is visited).
double ComputeElevationRange(ElevationGrid& grid);

// One in-place pass over the inner cells: Z = trunc((h + g) x 0.5) with h and
// g the truncated means of the two neighbours along each axis; cells of 32000
// or more stay as they are.
double SmoothElevationGrid(ElevationGrid& grid);
