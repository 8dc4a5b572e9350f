// The renderer's draw of an object slot in the 3D pass: each surface's
// triangles as interleaved arrays of the 92-byte vertex record, frame 0 from
// the surface's draw list (built through the virtual BuildTriangleLists when
// empty) in a static buffer object when buffer objects exist, other frames
// from client arrays. Lit by the pass's lights, textured by the bound
// textures (modulated), vertex colours only for a surface that has colours.
//  [X] frame 0 from a buffer object or client arrays, other frames, colours
//  [X] a slot that owns its textures draws each surface with its own pair
//  [ ] no shadow, cel-shading or bump-mapping modes
#pragma once
#include "objects/mesh_types.h"

#include <cstdint>

// Draws the slot's frame (a slot number outside the table, a slot not in
// use or a frame the object does not have draws nothing).
void RenderObjectFrame(int32_t slot, int32_t frame);

// Draws the surfaces of one slot: surface 0 with the bound textures, or,
// for a slot that owns its textures, every surface with its TextureA and
// TextureB of the slot's Textures.
void DrawObjectSurfaces(ObjectSlot& slot, int32_t frame);

// Draws one surface's frame with the GL textures given for units 0 and 1
// (0 for none).
void DrawSurface(MeshObjectX& surface, int32_t frame, uint32_t texture0, bool smooth0,
                 uint32_t texture1, bool smooth1);
