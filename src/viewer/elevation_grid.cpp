// Sizing, range and smoothing of the elevation grid.
#include "viewer/elevation_grid.h"

ElevationGrid TerrainGrid;

double SizeElevationGrid(ElevationGrid& grid, int32_t n) {
    grid.Size = n;
    // n + 1 beyond int32 is a grid no count can describe: refused like
    // storage that cannot be had.
    int32_t side = n < INT32_MAX ? n + 1 : INT32_MAX;
    ResizeDimArray(grid.Cells, side, side, 0, 0);
    grid.IsSetUp = 1;
    return 0.0;
}

double ComputeElevationRange(ElevationGrid& grid) {
    int32_t low = 32000;
    int32_t high = -99999;
    for (int64_t i = 0; i <= grid.Size; ++i) {
        for (int64_t j = 0; j <= grid.Size; ++j) {
            GridCell* cell = DimElement(grid.Cells, int32_t(i), int32_t(j));
            if (!cell)
                return 0.0; // the failed test is ending the program
            int32_t z = cell->Z;
            if (z > high)
                high = z;
            if (z != -32768 && z < low)
                low = z;
        }
    }
    grid.MinElevation = low;
    grid.MaxElevation = high;
    return 0.0;
}

double SmoothElevationGrid(ElevationGrid& grid) {
    if (grid.Size < 2)
        return 0.0;
    auto z = [&](int32_t i, int32_t j, int32_t& out) {
        GridCell* cell = DimElement(grid.Cells, i, j);
        if (cell)
            out = cell->Z;
        return cell != nullptr;
    };
    for (int32_t i = 1; i <= grid.Size - 1; ++i) {
        for (int32_t j = 1; j <= grid.Size - 1; ++j) {
            GridCell* cell = DimElement(grid.Cells, i, j);
            if (!cell)
                return 0.0;
            if (cell->Z >= 32000)
                continue;
            int32_t up, down, left, right;
            if (!z(i - 1, j, up) || !z(i + 1, j, down) || !z(i, j - 1, left) || !z(i, j + 1, right))
                return 0.0;
            // Sums in 64 bits: two large elevations cannot overflow.
            int32_t h = static_cast<int32_t>((int64_t(up) + down) / 2);
            int32_t g = static_cast<int32_t>((int64_t(left) + right) / 2);
            cell->Z = static_cast<int32_t>((double(h) + double(g)) * 0.5);
        }
    }
    return 0.0;
}
