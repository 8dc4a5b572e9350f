// What turns a loaded object's nodes into what the renderer draws: the
// colour palette derived from node colours, the triangle lists of every
// frame (lists, strips and fans begun by start records), the draw list of
// frame 0, the colour flag and each frame's bounding sphere.
#pragma once

#include "objects/mesh_types.h"

// Rebuilds Palette from the nodes' colours (distinct words in the order first
// met) and sets each node's PaletteIndex (low 8 bits of the word's index).
// False when the palette's storage could not be had: the palette is then
// empty.
bool BuildColorPalette(MeshObject& object);

// The work of MeshObjectX::BuildTriangleLists. False when storage for a
// frame's Triangles or for the DrawList could not be had (that list is then
// empty); every count still lies within its storage.
bool BuildSurfaceTriangles(MeshObjectX& surface);

// 1 when the palette holds a word that is 0xFFFFFFFB or below and not white.
int32_t PaletteHasColors(const GrowArray<uint32_t>& palette);

// Each frame's BoundCenter (mean of its Triangles positions) and BoundRadius.
void ComputeFrameBounds(MeshObject& object);
