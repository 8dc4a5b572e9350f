// Construction, copy, carry, clear and destruction of frames, surfaces and
// object slots, and the three reserves. GL names are deleted through the
// GlEntries table, so with no GL context nothing is called.
#include "objects/mesh_types.h"

#include "platform/gl_entries.h"

#include <utility>

// ---- MeshFrame ----

MeshFrame& CopyMeshFrame(MeshFrame& to, const MeshFrame& from) {
    // Copying a frame onto itself stops here, because emptying the target below would discard the
    // very records about to be copied.
    if (&to == &from)
        return to;
    to.Nodes.Empty();
    to.Triangles.Empty();
    // The test is <=, so a capacity equal to the count also reserves: 512 records into a capacity
    // of 512 call Reserve(512), while 511 records do not.
    if (to.Nodes.Capacity <= from.Nodes.Count)
        to.Nodes.Reserve(from.Nodes.Count);
    if (to.Triangles.Capacity <= from.Triangles.Count)
        to.Triangles.Reserve(from.Triangles.Count);
    for (const MeshVertex& v : from.Nodes)
        to.Nodes.Append(v);
    for (const MeshVertex& v : from.Triangles)
        to.Triangles.Append(v);
    return to;
}

MeshFrame& MeshFrame::operator=(MeshFrame&& from) noexcept {
    if (this != &from) {
        Nodes = std::move(from.Nodes);
        Triangles = std::move(from.Triangles);
        // The bounds move along with the records here, whereas CopyMeshFrame leaves the target's
        // own bounds in place; after a copy they may not fit the new records.
        BoundRadius = from.BoundRadius;
        for (int i = 0; i < 3; ++i)
            BoundCenter[i] = from.BoundCenter[i];
    }
    return *this;
}

MeshFrame::~MeshFrame() {
    DestroyMeshFrame(*this);
}

void InitMeshFrame(MeshFrame& frame) {
    frame.Nodes.Release();
    frame.Triangles.Release();
    frame.Nodes.Step = frame.Triangles.Step = 128;
    frame.Nodes.Initial = frame.Triangles.Initial = 512;
    frame.BoundRadius = 0.0f;
    frame.BoundCenter[0] = frame.BoundCenter[1] = frame.BoundCenter[2] = 0.0f;
}

void DestroyMeshFrame(MeshFrame& frame) {
    frame.Triangles.Release();
    frame.Nodes.Release();
}

// ---- MeshObject ----

MeshObject::MeshObject(const MeshObject& from) {
    *this = from;
}

// Assignment leaves the object's dynamic type alone, so a MeshObjectX assigned through this
// operator still runs its own BuildTriangleLists.
MeshObject& MeshObject::operator=(const MeshObject& from) {
    if (this != &from) {
        Frames = from.Frames;
        DrawList = from.DrawList;
        Palette = from.Palette;
        NormalsPresent = from.NormalsPresent;
        TangentsPresent = from.TangentsPresent;
    }
    return *this;
}

MeshObject& MeshObject::operator=(MeshObject&& from) noexcept {
    if (this != &from) {
        Frames = std::move(from.Frames);
        DrawList = std::move(from.DrawList);
        Palette = std::move(from.Palette);
        NormalsPresent = from.NormalsPresent;
        TangentsPresent = from.TangentsPresent;
    }
    return *this;
}

// For a MeshObjectX this runs second: its own destructor has already released these lists through
// ClearSurface, so the call here finds them empty.
MeshObject::~MeshObject() {
    ClearMeshObject(*this, true);
}

void ClearMeshObject(MeshObject& object, bool freeMemory) {
    if (freeMemory) {
        object.Palette.Release();
        object.DrawList.Release();
        object.Frames.Release(); // every frame of the storage destroyed
    } else {
        object.Palette.Empty();
        object.DrawList.Empty();
        // The records of each frame are emptied while the loop can still reach the frames; once
        // Frames itself is empty, it would visit none.
        for (MeshFrame& frame : object.Frames) {
            frame.Nodes.Empty();
            frame.Triangles.Empty();
        }
        object.Frames.Empty();
    }
    object.NormalsPresent = 0;
    object.TangentsPresent = 0;
}

// ---- MeshObjectX ----

namespace {
// Name 0 stands for no buffer. The entry pointer is tested as well as HasBufferObjects, since
// calling through a null pointer would crash.
void DeleteBufferName(uint32_t name) {
    if (name != 0 && HasBufferObjects() && GlEntries.DeleteBuffersARB)
        GlEntries.DeleteBuffersARB(1, &name);
}

// Serves both a single cel texture and a slot's whole texture list; a count of 0 makes no GL call,
// so the names pointer is not read.
void DeleteTextureNames(int32_t count, const uint32_t* names) {
    if (count > 0 && GlEntries.DeleteTextures)
        GlEntries.DeleteTextures(count, names);
}

// Deletes the surface's GL buffers and cel texture and forgets them.
void DeleteSurfaceGlNames(MeshObjectX& surface) {
    DeleteBufferName(surface.StaticBuffer);
    DeleteBufferName(surface.StreamBuffer);
    if (surface.CelTexture != 0)
        DeleteTextureNames(1, &surface.CelTexture);
    // Zeroing the names makes a repeated clear harmless. ClearObjectSlot relies on this: it clears
    // each surface, and then the surface's destructor calls ClearSurface again, which finds only
    // zeros and deletes nothing.
    surface.StaticBuffer = 0;
    surface.StreamBuffer = 0;
    surface.CelTexture = 0;
}
} // namespace

// The base starts out default-constructed because CopyMeshObjectX assigns the base part itself;
// copying it here too would do that work twice.
MeshObjectX::MeshObjectX(const MeshObjectX& from) : MeshObject() {
    CopyMeshObjectX(*this, from);
}

MeshObjectX& MeshObjectX::operator=(const MeshObjectX& from) {
    return CopyMeshObjectX(*this, from);
}

MeshObjectX& MeshObjectX::operator=(MeshObjectX&& from) noexcept {
    // Self-assignment must stop here, since the end of this operator sets the source's GL names to
    // 0 and the surface would lose its own.
    if (this == &from)
        return *this;
    // Names this surface held and does not take over would be lost.
    if (StaticBuffer != from.StaticBuffer || StreamBuffer != from.StreamBuffer ||
        CelTexture != from.CelTexture)
        DeleteSurfaceGlNames(*this);
    // std::move is only a cast, and the base operator takes only the MeshObject members, so the
    // remaining members of from are still intact for the lines below.
    MeshObject::operator=(std::move(from));
    HasColors = from.HasColors;
    StaticBuffer = from.StaticBuffer;
    StreamBuffer = from.StreamBuffer;
    CelTexture = from.CelTexture;
    CelTexScale = from.CelTexScale;
    ShadowEdges = std::move(from.ShadowEdges);
    FaceLitFlags = std::move(from.FaceLitFlags);
    TextureA = from.TextureA;
    TextureB = from.TextureB;
    from.StaticBuffer = 0;
    from.StreamBuffer = 0;
    from.CelTexture = 0;
    return *this;
}

MeshObjectX::~MeshObjectX() {
    ClearSurface(*this, true);
}

MeshObjectX& CopyMeshObjectX(MeshObjectX& to, const MeshObjectX& from) {
    if (&to == &from)
        return to;
    // The qualified call copies just the base part. Writing to = from would select MeshObjectX's
    // operator, which calls this function again and would recurse without end.
    to.MeshObject::operator=(from);
    to.HasColors = from.HasColors;
    to.StaticBuffer = from.StaticBuffer;
    to.StreamBuffer = from.StreamBuffer;
    to.CelTexture = from.CelTexture;
    to.CelTexScale = from.CelTexScale;
    to.ShadowEdges = from.ShadowEdges;
    to.FaceLitFlags = from.FaceLitFlags;
    to.TextureA = from.TextureA;
    to.TextureB = from.TextureB;
    return to;
}

// The GL names go in both modes, so a surface emptied for reuse keeps its list memory but not its
// GPU objects. HasColors, CelTexScale, TextureA and TextureB keep their values, so code that
// reuses the surface must set them itself.
void ClearSurface(MeshObjectX& surface, bool freeMemory) {
    ClearMeshObject(surface, freeMemory);
    if (freeMemory) {
        surface.ShadowEdges.Release();
        surface.FaceLitFlags.Release();
    } else {
        surface.ShadowEdges.Empty();
        surface.FaceLitFlags.Empty();
    }
    surface.ShadowEdges.Step = surface.ShadowEdges.Initial = 64;
    surface.FaceLitFlags.Step = surface.FaceLitFlags.Initial = 64;
    DeleteSurfaceGlNames(surface);
}

// ---- ObjectSlot ----

ObjectSlot::ObjectSlot() {
    ClearObjectSlot(*this);
}

// Delegating to the default constructor sets up a free slot with its list steps before the
// assignment fills it.
ObjectSlot::ObjectSlot(const ObjectSlot& from) : ObjectSlot() {
    *this = from;
}

ObjectSlot& ObjectSlot::operator=(const ObjectSlot& from) {
    if (this != &from) {
        InUse = from.InUse;
        OwnsTextures = from.OwnsTextures;
        Surfaces = from.Surfaces;
        Textures = from.Textures;
    }
    return *this;
}

ObjectSlot& ObjectSlot::operator=(ObjectSlot&& from) noexcept {
    if (this != &from) {
        // Clearing first deletes the GL textures and surface buffers this slot still holds; their
        // names would otherwise be overwritten and could no longer be deleted.
        ClearObjectSlot(*this);
        InUse = from.InUse;
        OwnsTextures = from.OwnsTextures;
        Surfaces = std::move(from.Surfaces);
        Textures = std::move(from.Textures);
        // With InUse at 0, FindFreeObjectSlot treats the source as free.
        from.InUse = 0;
        from.OwnsTextures = 0;
    }
    return *this;
}

ObjectSlot::~ObjectSlot() {
    ClearObjectSlot(*this);
}

// Used for construction, destruction, moving and reloading alike, so it has to work on a slot that
// is already empty.
void ClearObjectSlot(ObjectSlot& slot) {
    for (MeshObjectX& surface : slot.Surfaces)
        ClearSurface(surface, true);
    slot.Surfaces.Release(); // every surface of the storage destroyed, last first
    slot.InUse = 0;
    slot.OwnsTextures = 0;
    // The textures are deleted before their list is released, because the names are read from that
    // list's storage. This happens whatever OwnsTextures says.
    DeleteTextureNames(slot.Textures.Count, slot.Textures.Items);
    slot.Textures.Release();
    slot.Surfaces.Step = slot.Surfaces.Initial = 1;
    slot.Textures.Step = slot.Textures.Initial = 1;
}

// ---- Reserves ----

bool ReserveMeshFrames(GrowArray<MeshFrame>& frames, int32_t n) {
    return frames.Reserve(n);
}

bool ReserveMeshVertices(GrowArray<MeshVertex>& records, int32_t n) {
    return records.Reserve(n);
}

// This makes room without changing what the list holds as its count; the caller sets Count
// afterwards, as LoadObjectIntoSlot does with one surface.
bool ReserveSlotSurfaces(GrowArray<MeshObjectX>& surfaces, int32_t n) {
    return surfaces.Reserve(n);
}
