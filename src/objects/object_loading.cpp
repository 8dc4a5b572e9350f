// LoadObjectFile, LoadObjectIntoSlot and the least collection loader.
#include "objects/object_loading.h"

#include "objects/ddd_reader.h"
#include "objects/object_log.h"
#include "objects/triangulation.h"
#include "packs/media_pack.h"
#include "platform/file_stream.h"

#include <cstring>

namespace {
// Used only when the renderer has no SpriteColorKey to point to.
constexpr uint32_t DefaultSpriteColorKey = 0x8000FF;
// Four bytes with no terminating null, so they are compared with memcmp and not as a string.
constexpr char CollectionMagic[4] = {';', 'D', 'D', 'W'};
} // namespace

void LoadObjectFile(const EngineString& name, int32_t slot) {
    char resolved[PackNameCapacity] = {};
    if (!MediaResolver || ResolveMediaFile(MediaResolver, name.c_str(), resolved, 1) != 1)
        return;
    // Forces a terminator into the last byte, so the name ends inside the buffer even if the
    // resolver filled it completely.
    resolved[PackNameCapacity - 1] = '\0';
    LoadObjectIntoSlot(ActiveRenderer, resolved, slot);
}

int32_t LoadObjectIntoSlot(Zozoruvi3D* renderer, const char* name, int32_t slot) {
    if (!renderer || slot < 0 || slot >= renderer->ObjectSlots.Count)
        return 0;
    ObjectSlot& target = renderer->ObjectSlots[slot];
    // The slot is emptied before the name is checked, so an empty name or an unreadable file also
    // costs the slot its old object.
    ClearObjectSlot(target);
    if (!name || !*name)
        return 0;
    char head[4] = {};
    int32_t got = 0;
    {
        // The inner block ends the probing stream before either loader is handed the name to read
        // the file itself.
        FileStream stream;
        if (!OpenStreamForRead(stream, name))
            return 0;
        got = ReadStreamAvailable(stream, head, 4);
        CloseStream(stream);
    }
    // A file shorter than four bytes cannot match and goes on to the ordinary reader.
    if (got == 4 && std::memcmp(head, CollectionMagic, 4) == 0) {
        uint32_t key = renderer->SpriteColorKey ? *renderer->SpriteColorKey : DefaultSpriteColorKey;
        return LoadObjectCollection(name, target, key) ? 1 : 0;
    }
    if (!ReserveSlotSurfaces(target.Surfaces, 1))
        return 0;
    target.Surfaces.Count = 1;
    MeshObjectX& surface = target.Surfaces[0];
    if (ReadObjectFile(surface, name) && surface.Frames.Count > 0 &&
        surface.Frames[0].Nodes.Count > 0) {
        // InUse is set before triangulation; if that fails, control falls through to
        // ClearObjectSlot below, which sets it back to 0.
        target.InUse = 1;
        target.OwnsTextures = 0;
        bool built = BuildSurfaceTriangles(surface);
        ComputeFrameBounds(surface);
        if (built)
            return 1;
        // A surface whose triangles could not all be made is no loaded object.
        LogObjectText(LogMallocError);
        LogObjectText(LogObjectName, name);
    }
    ClearObjectSlot(target);
    return 0;
}

bool LoadObjectCollection(const char* name, ObjectSlot& slot, uint32_t colorKey) {
    (void)colorKey;
    ClearObjectSlot(slot);
    LogObjectText(LogNoCollections, name ? name : "");
    return false;
}
