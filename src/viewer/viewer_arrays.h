// The viewer's own array element types, CameraPoint and GridCell, kept in
// the platform's DimArray form and DIMmed in blocks of 64 elements; a first
// dimension of 0 or less releases the storage. Element access goes through
// the platform's bounds test (DimElement, GetDimElement, SetDimElement).
#pragma once
#include "platform/dim_array.h"

// One position of the camera circle, in terrain coordinates.
struct CameraPoint {
    double X = 0.0;
    double Z = 0.0;
};

// One cell of the elevation grid: the three values of its line.
struct GridCell {
    double X = 0.0;
    double Y = 0.0;
    int32_t Z = 0;
};

// The DIM of a viewer array: count = size1 x max(1, size2) x max(1, size3) x
// max(1, size4); storage of trunc(count / 64) x 64 + 64 elements when the
// capacity is short, else reused; the elements in use are zeroed. Storage
// that cannot be had sets status 7 and ends the program.
void ResizeDimArray(DimArray<CameraPoint>& array, int32_t size1, int32_t size2, int32_t size3,
                    int32_t size4);
void ResizeDimArray(DimArray<GridCell>& array, int32_t size1, int32_t size2, int32_t size3,
                    int32_t size4);

// The camera circle: 360 positions once the main routine has DIMmed it.
extern DimArray<CameraPoint> CameraPositions;
