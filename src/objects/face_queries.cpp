// Face counting and face corners, numbered across the slot's surfaces in
// order; a surface without the asked frame takes no numbers.
#include "objects/face_queries.h"

#include "objects/object_table.h"

#include <algorithm>

namespace {
// Faces of the given frame of a surface; 0 when it has no such frame.
int64_t SurfaceFaces(const MeshObjectX& surface, int32_t frame) {
    if (frame < 0 || frame >= surface.Frames.Count)
        return 0;
    return surface.Frames[frame].Triangles.Count / 3;
}
} // namespace

int32_t CountObjectFaces(int32_t slot) {
    const ObjectSlot* s = ObjectSlotAt(slot);
    if (!s)
        return 0;
    int64_t faces = 0;
    for (const MeshObjectX& surface : s->Surfaces)
        faces += SurfaceFaces(surface, 0);
    return static_cast<int32_t>(std::min<int64_t>(faces, INT32_MAX));
}

void GetObjectFace(int32_t slot, int32_t frame, int32_t face, RealArray& corners) {
    ResizeRealArray(corners, 3, 9, 0, 0);
    const ObjectSlot* s = ObjectSlotAt(slot);
    if (!s || face < 0)
        return;
    int64_t before = 0;
    for (const MeshObjectX& surface : s->Surfaces) {
        int64_t faces = SurfaceFaces(surface, frame);
        if (before + faces <= face) {
            before += faces;
            continue;
        }
        const MeshVertex* records = surface.Frames[frame].Triangles.Items + 3 * (face - before);
        for (int32_t j = 0; j < 3; ++j) {
            const MeshVertex& v = records[j];
            const double values[9] = {v.Position[0], v.Position[1], v.Position[2],
                                      v.TexCoord[0], v.TexCoord[1], double(v.Color),
                                      v.Normal[0],   v.Normal[1],   v.Normal[2]};
            for (int32_t k = 0; k < 9; ++k)
                SetDimElement(corners, j, k, values[k]);
        }
        return;
    }
}
