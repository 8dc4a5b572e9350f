// WriteBinaryObjectFile: the platform's save command, writing an object in
// the binary .ddd form, version 2.0 (float positions, normals as indices of
// NormalTable, T equal to frame 0's node count with frame 0's (u, v)).
#pragma once

#include "objects/mesh_types.h"

// False, with no file left at name, when the name is empty or a
// MemoryFileName, when the object cannot be written in the form's limits (a
// frame with more nodes than frame 0, a node whose PaletteIndex is not below
// the palette's count) or when writing fails.
bool WriteBinaryObjectFile(const MeshObject& object, const char* name);
