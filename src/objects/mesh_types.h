// The 3D object data: the 92-byte vertex record, animation frames, surfaces
// (MeshObject / MeshObjectX) and the object slots of the renderer's table,
// with their construction, copy, clear, destruction and reserve rules.
// GL names owned by a surface or a slot are deleted through GlEntries.
#pragma once

#include "platform/grow_array.h"

#include <cstddef>
#include <cstdint>

// One vertex record; also the interleaved vertex layout handed to OpenGL
// (stride 92: positions at 0, normals at 12, texture coordinates at 24,
// colours as four floats at 76).
struct MeshVertex {
    float Position[3];
    float Normal[3];
    float TexCoord[2];
    float LightVector[3];
    float Tangent[3];
    float Bitangent[3];
    uint32_t Color; // 0x00BBGGRR or a primitive start code
    uint8_t PaletteIndex;
    uint8_t Unused[3];
    float Rgba[4];
};
static_assert(sizeof(MeshVertex) == 92);
static_assert(offsetof(MeshVertex, Position) == 0);
static_assert(offsetof(MeshVertex, Normal) == 12);
static_assert(offsetof(MeshVertex, TexCoord) == 24);
static_assert(offsetof(MeshVertex, LightVector) == 32);
static_assert(offsetof(MeshVertex, Tangent) == 44);
static_assert(offsetof(MeshVertex, Bitangent) == 56);
static_assert(offsetof(MeshVertex, Color) == 68);
static_assert(offsetof(MeshVertex, PaletteIndex) == 72);
static_assert(offsetof(MeshVertex, Rgba) == 76);

// Palette words that start a primitive instead of giving a colour.
constexpr uint32_t StartList = 0xFFFFFFFFu;
constexpr uint32_t StartStrip = 0xFFFFFFFEu;
constexpr uint32_t StartFan = 0xFFFFFFFDu;

inline bool IsPrimitiveStartCode(uint32_t word) {
    return word >= StartFan;
}

// One record of the renderer's stencil-shadow edge list.
struct ShadowEdge {
    uint32_t A;
    uint32_t B;
};

struct MeshFrame;
class MeshObject;
class MeshObjectX;
struct ObjectSlot;

// Copies both record lists into to; the bounds are not copied.
MeshFrame& CopyMeshFrame(MeshFrame& to, const MeshFrame& from);

// One animation frame: the records as read and as triangles, and the
// frame's bounding sphere.
struct MeshFrame {
    GrowArray<MeshVertex> Nodes;
    GrowArray<MeshVertex> Triangles;
    float BoundRadius = 0.0f;
    float BoundCenter[3] = {0.0f, 0.0f, 0.0f};

    MeshFrame() = default;
    MeshFrame(const MeshFrame& from) { CopyMeshFrame(*this, from); }
    MeshFrame& operator=(const MeshFrame& from) { return CopyMeshFrame(*this, from); }
    // Carrying into new storage: the lists and the bounds pass over whole.
    MeshFrame& operator=(MeshFrame&& from) noexcept;
    ~MeshFrame();
};

// Back to the constructed state: both lists released with step 128 and
// initial capacity 512, bounds 0.
void InitMeshFrame(MeshFrame& frame);
// Releases Triangles, then Nodes.
void DestroyMeshFrame(MeshFrame& frame);

// An object: animation frames, the list the draw sends, the colour palette
// and two flags. BuildTriangleLists is the one virtual operation; the
// destructor is not virtual (surfaces are always destroyed as MeshObjectX).
class MeshObject {
  public:
    GrowArray<MeshFrame> Frames;
    GrowArray<MeshVertex> DrawList;
    GrowArray<uint32_t> Palette;
    int32_t NormalsPresent = 0;
    int32_t TangentsPresent = 0;

    MeshObject() = default;
    MeshObject(const MeshObject& from);
    MeshObject& operator=(const MeshObject& from);
    MeshObject& operator=(MeshObject&& from) noexcept;
    ~MeshObject();

    virtual void BuildTriangleLists() {}
};

// One surface of an object slot: a MeshObject with the renderer's GPU
// resources and per-surface data.
class MeshObjectX final : public MeshObject {
  public:
    int32_t HasColors = 0;
    uint32_t StaticBuffer = 0; // GL buffer object of frame 0's records
    uint32_t StreamBuffer = 0; // GL buffer object of other frames' records
    uint32_t CelTexture = 0;   // GL texture of the cel-shading mode
    float CelTexScale = 0.0f;
    GrowArray<ShadowEdge> ShadowEdges;
    GrowArray<uint8_t> FaceLitFlags;
    int32_t TextureA = 0;
    int32_t TextureB = 0;

    MeshObjectX() = default;
    MeshObjectX(const MeshObjectX& from);
    // CopyMeshObjectX: afterwards both surfaces name the same GL objects.
    MeshObjectX& operator=(const MeshObjectX& from);
    // Carrying into new storage: everything passes over, and the GL names
    // with it: the source no longer names them, so they are deleted once.
    MeshObjectX& operator=(MeshObjectX&& from) noexcept;
    ~MeshObjectX();

    void BuildTriangleLists() override;
};

// One entry of the renderer's object table.
struct ObjectSlot {
    uint8_t InUse = 0;
    uint8_t OwnsTextures = 0;
    GrowArray<MeshObjectX> Surfaces;
    GrowArray<uint32_t> Textures; // GL texture names owned by the slot

    // Constructed free, with step and initial capacity 1 in both lists.
    ObjectSlot();
    ObjectSlot(const ObjectSlot& from);
    ObjectSlot& operator=(const ObjectSlot& from);
    // Carrying into new storage: surfaces and textures pass over whole.
    ObjectSlot& operator=(ObjectSlot&& from) noexcept;
    ~ObjectSlot();
};

// Copies everything but the kind of object; to and from then name the same
// GL buffers and cel texture.
MeshObjectX& CopyMeshObjectX(MeshObjectX& to, const MeshObjectX& from);

// Palette, DrawList and Frames released (freeMemory) or emptied; the flags 0.
void ClearMeshObject(MeshObject& object, bool freeMemory);
// ClearMeshObject, the shadow lists (then step 64 / initial 64), and the
// surface's GL buffers and cel texture deleted.
void ClearSurface(MeshObjectX& surface, bool freeMemory);
// Empties the slot: surfaces destroyed, textures deleted in one call, both
// lists with step 1 and initial capacity 1.
void ClearObjectSlot(ObjectSlot& slot);

// Room for n elements by the reserve rule; false when it cannot be had (the
// list is then empty).
bool ReserveMeshFrames(GrowArray<MeshFrame>& frames, int32_t n);
bool ReserveMeshVertices(GrowArray<MeshVertex>& records, int32_t n);
bool ReserveSlotSurfaces(GrowArray<MeshObjectX>& surfaces, int32_t n);
