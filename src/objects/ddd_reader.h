// ReadObjectFile: reads a .ddd file (binary form, recognised by its magic
// number, else the "DDDA" text form) into a MeshObject, and the colour rule
// of the binary form. A refused file leaves its reason and its name in the
// run log and the object empty.
#pragma once

#include "objects/mesh_types.h"

#include <cstdint>

constexpr int32_t DddMagic = 13021975; // bytes 17 B3 C6 00
constexpr double DddLowestVersion = 1.02;
constexpr double DddHighestVersion = 2.0;

// Color = word; Rgba from its three low bytes, or white for the words
// 0xFFFFFFFC and above.
void SetVertexColor(MeshVertex& vertex, uint32_t word);

// True when the source was read in one of the two forms (its frames' Nodes
// and the palette filled, NormalsPresent 1); false when the name is empty,
// the source does not open, or the file is refused.
bool ReadObjectFile(MeshObject& object, const char* name);
