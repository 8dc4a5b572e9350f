// DIM of the viewer's arrays and the camera circle's storage.
#include "viewer/viewer_arrays.h"

// Owns the camera circle's storage and sends both typed DIM overloads through one template, which
// supplies the element size and block length.
DimArray<CameraPoint> CameraPositions;

namespace {
// Block length in elements: 360 camera positions take 5 x 64 + 64 = 384.
constexpr int32_t ViewerBlock = 64;

template <typename T>
void ResizeViewerArray(DimArray<T>& array, int32_t size1, int32_t size2, int32_t size3,
                       int32_t size4) {
    ResizeDimStorage(array, sizeof(T), ViewerBlock, DimRelease::FreeStorage, size1, size2, size3,
                     size4);
}
} // namespace

void ResizeDimArray(DimArray<CameraPoint>& array, int32_t size1, int32_t size2, int32_t size3,
                    int32_t size4) {
    ResizeViewerArray(array, size1, size2, size3, size4);
}

void ResizeDimArray(DimArray<GridCell>& array, int32_t size1, int32_t size2, int32_t size3,
                    int32_t size4) {
    ResizeViewerArray(array, size1, size2, size3, size4);
}
