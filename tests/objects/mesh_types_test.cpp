// Construction, copy, carry, clear and GL-name rules of frames, surfaces and
// object slots.
#include "object_test_support.h"

#include "objects/mesh_types.h"
#include "platform/memory.h"

#include <gtest/gtest.h>

namespace {

using MeshTypes = ObjectStoreTest;

// Checks who owns storage and GL names while frames, surfaces and slots are built, copied, moved
// to larger storage and cleared. ExpectFresh describes a list without storage, the state after
// construction and after a freeing clear; its step and initial size then steer the next growth.
// Growth past the initial size gives step * (n / step + 1) elements. Copying duplicates a GL name,
// while carrying to new storage hands it on. Tests that watch deletions install the fakes first
// and compare the recorded calls after a clear, a carry or destruction.
template <typename T> void ExpectFresh(const GrowArray<T>& a, int32_t step, int32_t initial) {
    EXPECT_EQ(a.Items, nullptr);
    EXPECT_EQ(a.Count, 0);
    EXPECT_EQ(a.Capacity, 0);
    EXPECT_EQ(a.Step, step);
    EXPECT_EQ(a.Initial, initial);
}

TEST_F(MeshTypes, ConstructionGivesTheStepsAndInitialCapacities) {
    MeshFrame frame;
    ExpectFresh(frame.Nodes, 128, 512);
    ExpectFresh(frame.Triangles, 128, 512);
    EXPECT_EQ(frame.BoundRadius, 0.0f);
    EXPECT_EQ(frame.BoundCenter[0], 0.0f);
    EXPECT_EQ(frame.BoundCenter[1], 0.0f);
    EXPECT_EQ(frame.BoundCenter[2], 0.0f);

    MeshObjectX surface;
    ExpectFresh(surface.Frames, 128, 512);
    ExpectFresh(surface.DrawList, 128, 512);
    ExpectFresh(surface.Palette, 128, 512);
    ExpectFresh(surface.ShadowEdges, 128, 512);
    ExpectFresh(surface.FaceLitFlags, 128, 512);
    EXPECT_EQ(surface.NormalsPresent, 0);
    EXPECT_EQ(surface.TangentsPresent, 0);
    EXPECT_EQ(surface.HasColors, 0);
    EXPECT_EQ(surface.StaticBuffer, 0u);
    EXPECT_EQ(surface.StreamBuffer, 0u);
    EXPECT_EQ(surface.CelTexture, 0u);
    EXPECT_EQ(surface.CelTexScale, 0.0f);
    EXPECT_EQ(surface.TextureA, 0);
    EXPECT_EQ(surface.TextureB, 0);

    ObjectSlot slot;
    EXPECT_EQ(slot.InUse, 0);
    EXPECT_EQ(slot.OwnsTextures, 0);
    ExpectFresh(slot.Surfaces, 1, 1);
    ExpectFresh(slot.Textures, 1, 1);
}

// Construction gives the shadow lists step 128 and initial size 512, but a freeing clear rebuilds
// both with 64 and 64, so a cleared surface does not grow like a new one.
TEST_F(MeshTypes, ClearSurfaceSetsShadowListsToStep64) {
    MeshObjectX surface;
    surface.ShadowEdges.Append({1, 2});
    surface.FaceLitFlags.Append(1);
    surface.HasColors = 1;
    surface.TextureA = 3;
    ClearSurface(surface, true);
    ExpectFresh(surface.ShadowEdges, 64, 64);
    ExpectFresh(surface.FaceLitFlags, 64, 64);
    EXPECT_EQ(surface.HasColors, 1) << "ClearSurface keeps HasColors";
    EXPECT_EQ(surface.TextureA, 3);
}

TEST_F(MeshTypes, ClearMeshObjectWithoutFreeingKeepsFramesAndStorage) {
    MeshObjectX surface;
    ASSERT_TRUE(ReserveMeshFrames(surface.Frames, 2));
    surface.Frames.Count = 2;
    surface.Frames[1].Nodes.Append(MakeVertex(1, 2, 3));
    surface.Palette.Append(7);
    surface.NormalsPresent = 1;
    ClearMeshObject(surface, false);
    EXPECT_EQ(surface.Frames.Count, 0);
    EXPECT_EQ(surface.Frames.Capacity, 512);
    // Element 1 lies beyond the new count but is still a constructed frame, because the frame
    // storage was kept; its node list was emptied and kept its storage too.
    EXPECT_EQ(surface.Frames[1].Nodes.Count, 0);
    EXPECT_NE(surface.Frames[1].Nodes.Items, nullptr);
    EXPECT_EQ(surface.Palette.Count, 0);
    EXPECT_NE(surface.Palette.Items, nullptr);
    EXPECT_EQ(surface.NormalsPresent, 0);
}

TEST_F(MeshTypes, CopyMeshFrameCopiesRecordsButNotBounds) {
    MeshFrame from;
    for (int i = 0; i < 3; ++i)
        from.Nodes.Append(MakeVertex(float(i), 0, 0));
    from.BoundRadius = 5;
    from.BoundCenter[1] = 2;
    MeshFrame to;
    CopyMeshFrame(to, from);
    EXPECT_EQ(to.Nodes.Count, 3);
    EXPECT_EQ(to.Triangles.Count, 0);
    EXPECT_EQ(to.Nodes.Capacity, 512);
    EXPECT_EQ(to.Triangles.Capacity, 512) << "a copy into a fresh frame obtains storage";
    EXPECT_EQ(to.Nodes[2].Position[0], 2.0f);
    // The bounds stay at the target's own values, so code that copies a frame has to set or
    // compute them itself. Carrying a frame to new storage does keep them.
    EXPECT_EQ(to.BoundRadius, 0.0f);
    EXPECT_EQ(to.BoundCenter[1], 0.0f);
}

TEST_F(MeshTypes, CopyMeshObjectXFollowsTheCopyRule) {
    MeshObjectX from;
    ASSERT_TRUE(from.DrawList.Reserve(600)); // 128 * (600 / 128 + 1) = 640
    ASSERT_EQ(from.DrawList.Capacity, 640);
    from.DrawList.Append(MakeVertex(4, 5, 6));
    from.DrawList.Step = 8;
    from.DrawList.Initial = 8;
    from.Palette.Append(0xFF);
    from.StaticBuffer = 11;
    from.CelTexScale = 0.25f;
    from.TextureB = 2;
    MeshObjectX to;
    CopyMeshObjectX(to, from);
    // This matches growth from the source's capacity under the step the target was built with: 128
    // * (640 / 128 + 1) = 768. With the copied step of 8 it would be 8 * (640 / 8 + 1) = 648, so
    // the storage is sized before the steps are taken over.
    EXPECT_EQ(to.DrawList.Capacity, 768);
    EXPECT_EQ(to.DrawList.Count, 1);
    EXPECT_EQ(to.DrawList.Step, 8);
    EXPECT_EQ(to.DrawList.Initial, 8);
    EXPECT_EQ(to.DrawList[0].Position[2], 6.0f);
    EXPECT_EQ(to.Palette.Count, 1);
    EXPECT_EQ(to.StaticBuffer, 11u) << "the copy names the same buffer";
    EXPECT_EQ(to.CelTexScale, 0.25f);
    EXPECT_EQ(to.TextureB, 2);
    from.StaticBuffer = 0; // only one of the two may delete it
}

TEST_F(MeshTypes, ClearObjectSlotDeletesItsTexturesInOneCall) {
    InstallGlDeleteFakes(false);
    ObjectSlot slot;
    slot.Textures.Append(4);
    slot.Textures.Append(5);
    slot.Textures.Append(6);
    slot.InUse = 1;
    slot.OwnsTextures = 1;
    ClearObjectSlot(slot);
    // The three names go out together as one array, so there is 1 recorded call rather than 3.
    ASSERT_EQ(GlDeletes.TextureCalls.size(), 1u);
    EXPECT_EQ(GlDeletes.TextureCalls[0], (std::vector<uint32_t>{4, 5, 6}));
    EXPECT_EQ(slot.InUse, 0);
    EXPECT_EQ(slot.OwnsTextures, 0);
    ExpectFresh(slot.Textures, 1, 1);

    ClearObjectSlot(slot);
    EXPECT_EQ(GlDeletes.TextureCalls.size(), 1u) << "no textures: no GL call";
}

TEST_F(MeshTypes, ClearSurfaceWithoutBufferObjectsDeletesNoBuffer) {
    InstallGlDeleteFakes(false);
    MeshObjectX surface;
    surface.StaticBuffer = 5;
    ClearSurface(surface, true);
    EXPECT_TRUE(GlDeletes.BufferCalls.empty());
    EXPECT_TRUE(GlDeletes.TextureCalls.empty());
    // The buffer entry points are absent in this test, yet the name is still zeroed, so nothing
    // later can try to delete it.
    EXPECT_EQ(surface.StaticBuffer, 0u);
}

TEST_F(MeshTypes, ClearSurfaceDeletesEachGlNameOnce) {
    InstallGlDeleteFakes(true);
    {
        // The inner scope ends the surface's life while the fakes are still installed, so its
        // destructor has run before the last expectation.
        MeshObjectX surface;
        surface.StaticBuffer = 5;
        surface.StreamBuffer = 6;
        surface.CelTexture = 7;
        ClearSurface(surface, true);
        EXPECT_EQ(GlDeletes.BufferCalls, (std::vector<std::vector<uint32_t>>{{5}, {6}}));
        EXPECT_EQ(GlDeletes.TextureCalls, (std::vector<std::vector<uint32_t>>{{7}}));
        // The OR is 0 only if all three names are 0, which leaves the destructor nothing to
        // delete.
        EXPECT_EQ(surface.StaticBuffer | surface.StreamBuffer | surface.CelTexture, 0u);
    }
    EXPECT_EQ(GlDeletes.BufferCalls.size(), 2u) << "destruction deletes nothing again";
}

TEST_F(MeshTypes, CarriedSurfacesKeepTheirGlNamesUntilTheirSlotIsCleared) {
    InstallGlDeleteFakes(true);
    ObjectSlot slot;
    ASSERT_TRUE(ReserveSlotSurfaces(slot.Surfaces, 1));
    EXPECT_EQ(slot.Surfaces.Capacity, 1);
    slot.Surfaces.Count = 1;
    MeshObjectX& first = slot.Surfaces[0];
    first.StaticBuffer = 21;
    first.CelTexture = 22;
    ASSERT_TRUE(ReserveMeshFrames(first.Frames, 1));
    first.Frames.Count = 1;
    first.Frames[0].Nodes.Append(MakeVertex(1, 2, 3));
    first.Frames[0].BoundRadius = 4;

    ASSERT_TRUE(ReserveSlotSurfaces(slot.Surfaces, 2)); // step 1: 1 * (2 / 1 + 1) = 3
    EXPECT_EQ(slot.Surfaces.Capacity, 3);
    EXPECT_TRUE(GlDeletes.BufferCalls.empty()) << "carrying deletes nothing";
    EXPECT_TRUE(GlDeletes.TextureCalls.empty());
    // Looked up again because the reserve replaced the storage that first refers to; first may not
    // be used from here on.
    const MeshObjectX& carried = slot.Surfaces[0];
    EXPECT_EQ(carried.StaticBuffer, 21u);
    EXPECT_EQ(carried.CelTexture, 22u);
    ASSERT_EQ(carried.Frames.Count, 1);
    EXPECT_EQ(carried.Frames[0].Nodes[0].Position[1], 2.0f);
    EXPECT_EQ(carried.Frames[0].BoundRadius, 4.0f) << "a carried frame keeps its bounds";

    ClearObjectSlot(slot);
    EXPECT_EQ(GlDeletes.BufferCalls, (std::vector<std::vector<uint32_t>>{{21}}));
    EXPECT_EQ(GlDeletes.TextureCalls, (std::vector<std::vector<uint32_t>>{{22}}));
}

TEST_F(MeshTypes, FailedSurfaceReserveDestroysTheOldSurfacesWithTheirNames) {
    InstallGlDeleteFakes(true);
    ObjectSlot slot;
    ASSERT_TRUE(ReserveSlotSurfaces(slot.Surfaces, 1));
    slot.Surfaces.Count = 1;
    slot.Surfaces[0].StreamBuffer = 31;
    std::size_t saved = AllocationLimitBytes;
    // Room for two surfaces, while asking for 100 needs 1 * (100 / 1 + 1) = 101, so the allocation
    // fails. The result is checked with EXPECT, not ASSERT, so the limit is restored whatever the
    // outcome.
    AllocationLimitBytes = sizeof(MeshObjectX) * 2;
    EXPECT_FALSE(ReserveSlotSurfaces(slot.Surfaces, 100));
    AllocationLimitBytes = saved;
    EXPECT_EQ(slot.Surfaces.Count, 0);
    EXPECT_EQ(slot.Surfaces.Capacity, 0);
    // A failed reserve does not leave the list as it was: the old surfaces are destroyed and their
    // names deleted, so a caller must not go on using the contents it had.
    EXPECT_EQ(GlDeletes.BufferCalls, (std::vector<std::vector<uint32_t>>{{31}}));
}

TEST_F(MeshTypes, CarriedFramesKeepTheirRecords) {
    GrowArray<MeshFrame> frames(1, 1);
    ASSERT_TRUE(ReserveMeshFrames(frames, 1));
    frames.Count = 1;
    frames[0].Nodes.Append(MakeVertex(9, 8, 7));
    ASSERT_TRUE(ReserveMeshFrames(frames, 1)); // at capacity: new storage, same size
    EXPECT_EQ(frames.Capacity, 1);
    ASSERT_TRUE(ReserveMeshFrames(frames, 2)); // 1 * (2 / 1 + 1)
    EXPECT_EQ(frames.Capacity, 3);
    ASSERT_EQ(frames[0].Nodes.Count, 1);
    EXPECT_EQ(frames[0].Nodes[0].Position[0], 9.0f);
    EXPECT_TRUE(ReserveMeshFrames(frames, 0)) << "below the capacity nothing happens";
    EXPECT_EQ(frames.Capacity, 3);
}

TEST_F(MeshTypes, VertexStorageStartsZeroFilled) {
    GrowArray<MeshVertex> records;
    ASSERT_TRUE(ReserveMeshVertices(records, 3));
    // Asking for 3 records yields the initial 512. The whole block is compared byte by byte, so
    // records past the request and any padding are covered too.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(records.Items);
    for (std::size_t i = 0; i < sizeof(MeshVertex) * 512; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(MeshTypes, SlotCopySharesNamesAndCarryPassesThem) {
    InstallGlDeleteFakes(false);
    GrowArray<ObjectSlot> slots(1, 1);
    ASSERT_TRUE(slots.Reserve(1));
    slots.Count = 1;
    slots[0].InUse = 1;
    slots[0].Textures.Append(41);
    ASSERT_TRUE(slots.Reserve(1)); // carried into storage of 2
    EXPECT_TRUE(GlDeletes.TextureCalls.empty());
    EXPECT_EQ(slots[0].InUse, 1);
    ASSERT_EQ(slots[0].Textures.Count, 1);
    EXPECT_EQ(slots[0].Textures[0], 41u);
    // The slot that was carried from deleted nothing, so the name goes out just once, here.
    // OwnsTextures is still 0: deletion follows the texture list, not that flag.
    slots.Release();
    EXPECT_EQ(GlDeletes.TextureCalls, (std::vector<std::vector<uint32_t>>{{41}}));
}

} // namespace
