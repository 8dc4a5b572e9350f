// Loading a .ddd file into a slot of the object table: the name resolves
// through the MediaResolver (disk first, then the media pack), the slot is
// emptied, the file read into one surface, triangulated and bounded.
// Object-collection files (";DDW") go to the collection loader.
#pragma once

#include "objects/object_table.h"
#include "platform/engine_string.h"

#include <cstdint>

// Loads name into slot; a name found nowhere leaves the slot as it was.
void LoadObjectFile(const EngineString& name, int32_t slot);

// 1 when the resolved name was loaded into the slot, else 0 (the slot is
// then empty; a slot number outside the table changes nothing).
int32_t LoadObjectIntoSlot(Zozoruvi3D* renderer, const char* name, int32_t slot);

// The collection loader. This system reads no object collections: it logs
// that and returns false, leaving the slot empty.
bool LoadObjectCollection(const char* name, ObjectSlot& slot, uint32_t colorKey);
