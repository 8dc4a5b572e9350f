// The renderer record and its table of object slots: 4096 numbered slots in
// one block of storage made at start-up, reached through ActiveRenderer.
// Slot numbers are the objects' handles for the whole run.
#pragma once

#include "objects/mesh_types.h"

#include <cstdint>

constexpr int32_t ObjectSlotCount = 4096;

// The 3D renderer's state that the object store owns. The object table is
// its first field.
struct Zozoruvi3D {
    GrowArray<ObjectSlot> ObjectSlots;
    // The 2D context's sprite colour key, handed to the collection loader;
    // null until the 2D context exists (0x8000FF is then used).
    const uint32_t* SpriteColorKey = nullptr;
};

// The platform's one renderer; null before ConstructRenderer and after
// DestroyRenderer.
extern Zozoruvi3D* ActiveRenderer;

// Makes the renderer with its 4096 free slots and sets ActiveRenderer;
// false when the table's storage cannot be had.
bool ConstructRenderer();
// Destroys every slot of the storage, last first, then the renderer.
void DestroyRenderer();

// Makes the table's count n, growing its storage by the reserve rule and
// carrying the old slots over at the same numbers.
void ResizeObjectSlotTable(GrowArray<ObjectSlot>& slots, int32_t n);

// The first free slot's number, or -1 when none is free.
int32_t FindFreeObjectSlot();

// Slot i of the active renderer's table, or null when i names no slot.
ObjectSlot* ObjectSlotAt(int32_t slot);
