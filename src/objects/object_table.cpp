// The renderer's object table: construction at start-up, destruction at
// shut-down, resizing and the search for a free slot.
#include "objects/object_table.h"

#include <new>

Zozoruvi3D* ActiveRenderer = nullptr;

bool ConstructRenderer() {
    DestroyRenderer();
    Zozoruvi3D* renderer = new (std::nothrow) Zozoruvi3D;
    if (!renderer)
        return false;
    ResizeObjectSlotTable(renderer->ObjectSlots, ObjectSlotCount);
    if (renderer->ObjectSlots.Count != ObjectSlotCount) {
        delete renderer;
        return false;
    }
    ActiveRenderer = renderer;
    return true;
}

void DestroyRenderer() {
    if (!ActiveRenderer)
        return;
    ActiveRenderer->ObjectSlots.Release(); // slots destroyed last first
    delete ActiveRenderer;
    ActiveRenderer = nullptr;
}

void ResizeObjectSlotTable(GrowArray<ObjectSlot>& slots, int32_t n) {
    if (n < 0)
        n = 0;
    if (slots.Capacity > n) {
        slots.Count = n;
        return;
    }
    // A failed reserve has already destroyed the old slots: the table is
    // then empty with count 0.
    if (slots.Reserve(n))
        slots.Count = n;
}

int32_t FindFreeObjectSlot() {
    if (!ActiveRenderer)
        return -1;
    const GrowArray<ObjectSlot>& slots = ActiveRenderer->ObjectSlots;
    for (int32_t i = 0; i < slots.Count; ++i)
        if (slots[i].InUse == 0)
            return i;
    return -1;
}

ObjectSlot* ObjectSlotAt(int32_t slot) {
    if (!ActiveRenderer || slot < 0 || slot >= ActiveRenderer->ObjectSlots.Count)
        return nullptr;
    return &ActiveRenderer->ObjectSlots[slot];
}
