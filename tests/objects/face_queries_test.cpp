// Face counts and face corners over one and two surfaces, frames the object
// lacks, and slot numbers outside the table.
#include "object_test_support.h"

#include "objects/face_queries.h"
#include "objects/object_table.h"

#include <gtest/gtest.h>

namespace {

// Builds surfaces whose x positions encode surface, frame and record, so the origin of a returned
// face can be read back from its corners. A face is three consecutive triangle records. A corner
// query fills a matrix of 3 corners by 9 values, stored column by column: position, texture
// coordinates, colour, normal. Tests call AddSurface in the order in which faces are to be
// numbered, run the query and read single cells with At. A query that finds no face has to leave a
// 3 by 9 matrix of zeros, which ExpectAllZero checks.
class FaceQueries : public RendererTest {
  protected:
    // Gives slot s a surface whose frames hold the given triangle record
    // counts; record r of frame f is at x = 100 f + r plus the surface's
    // base. frameRecords empty: a surface without frames.
    void AddSurface(int32_t s, std::vector<int32_t> frameRecords, float base) {
        ObjectSlot& slot = ActiveRenderer->ObjectSlots[s];
        slot.InUse = 1;
        int32_t i = slot.Surfaces.Count;
        ASSERT_TRUE(ReserveSlotSurfaces(slot.Surfaces, i + 1));
        slot.Surfaces.Count = i + 1;
        // The reference is taken after the reserve, since growing the list moves its surfaces to
        // new storage and would leave an earlier reference dangling.
        MeshObjectX& surface = slot.Surfaces[i];
        ASSERT_TRUE(ReserveMeshFrames(surface.Frames, int32_t(frameRecords.size())));
        surface.Frames.Count = int32_t(frameRecords.size());
        for (int32_t f = 0; f < surface.Frames.Count; ++f)
            for (int32_t r = 0; r < frameRecords[f]; ++r) {
                MeshVertex v = MakeVertex(base + 100.0f * float(f) + float(r), -1, 2, 0, 7);
                v.TexCoord[0] = 0.5f;
                v.TexCoord[1] = -0.25f;
                v.Normal[2] = 1.0f;
                surface.Frames[f].Triangles.Append(v);
            }
    }

    static double At(const RealArray& a, int32_t j, int32_t k) { return a.Data()[j + 3 * k]; }

    static void ExpectAllZero(const RealArray& a) {
        ASSERT_EQ(a.Size1, 3);
        ASSERT_EQ(a.Size2, 9);
        for (int32_t i = 0; i < 27; ++i)
            ASSERT_EQ(a.Data()[i], 0.0) << "element " << i;
    }

    RealArray Corners;
};

TEST_F(FaceQueries, EmptySlotHasNoFaces) {
    // Starting from another shape with a leftover 9 shows that the query both reshapes the matrix
    // and clears it.
    ResizeRealArray(Corners, 5, 0, 0, 0);
    Corners.Data()[0] = 9.0;
    EXPECT_EQ(CountObjectFaces(0), 0);
    GetObjectFace(0, 0, 0, Corners);
    ExpectAllZero(Corners);
}

TEST_F(FaceQueries, OneSurfaceGivesItsRecordsAsCorners) {
    AddSurface(2, {12}, 0);
    EXPECT_EQ(CountObjectFaces(2), 4);
    GetObjectFace(2, 0, 3, Corners);
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(At(Corners, j, 0), 9.0 + j) << "face 3 is records 9, 10 and 11";
        EXPECT_EQ(At(Corners, j, 1), -1.0);
        EXPECT_EQ(At(Corners, j, 2), 2.0);
        EXPECT_EQ(At(Corners, j, 3), 0.5);
        EXPECT_EQ(At(Corners, j, 4), -0.25);
        EXPECT_EQ(At(Corners, j, 5), 7.0);
        EXPECT_EQ(At(Corners, j, 6), 0.0);
        EXPECT_EQ(At(Corners, j, 8), 1.0);
    }
    GetObjectFace(2, 0, 4, Corners);
    ExpectAllZero(Corners);
    GetObjectFace(2, 0, -1, Corners);
    ExpectAllZero(Corners);
}

TEST_F(FaceQueries, FacesAreNumberedAcrossSurfaces) {
    AddSurface(0, {6}, 0);
    AddSurface(0, {9}, 1000);
    EXPECT_EQ(CountObjectFaces(0), 5);
    GetObjectFace(0, 0, 2, Corners);
    EXPECT_EQ(At(Corners, 0, 0), 1000.0) << "face 2: the second surface's first";
    GetObjectFace(0, 0, 4, Corners);
    // The first surface's 6 records are faces 0 and 1, so face 4 is face 2 of the second surface;
    // its last corner is record 3 * 2 + 2 = 8, at x = 1000 + 8.
    EXPECT_EQ(At(Corners, 2, 0), 1008.0);
    GetObjectFace(0, 0, 5, Corners);
    ExpectAllZero(Corners);
}

TEST_F(FaceQueries, SurfacesWithoutFramesTakeNoNumbers) {
    AddSurface(0, {}, 0);
    AddSurface(0, {0}, 500);
    AddSurface(0, {3}, 1000);
    EXPECT_EQ(CountObjectFaces(0), 1);
    GetObjectFace(0, 0, 0, Corners);
    EXPECT_EQ(At(Corners, 0, 0), 1000.0);
}

TEST_F(FaceQueries, OtherFramesAndMissingFrames) {
    AddSurface(0, {3, 6}, 0);
    AddSurface(0, {3}, 1000);
    EXPECT_EQ(CountObjectFaces(0), 2) << "frame 0 only";
    // Only the first surface has frame 1. Its 6 records there are faces 0 and 1, so face 1 starts
    // at record 3, at x = 100 + 3, and face 2 does not exist.
    GetObjectFace(0, 1, 1, Corners);
    EXPECT_EQ(At(Corners, 0, 0), 103.0);
    GetObjectFace(0, 1, 2, Corners);
    ExpectAllZero(Corners);
    GetObjectFace(0, 2, 0, Corners);
    ExpectAllZero(Corners);
    GetObjectFace(0, -1, 0, Corners);
    ExpectAllZero(Corners);
}

TEST_F(FaceQueries, ColourReadsAsUnsigned) {
    AddSurface(0, {3}, 0);
    MeshFrame& f = ActiveRenderer->ObjectSlots[0].Surfaces[0].Frames[0];
    f.Triangles[0].Color = 0x00FFFFFF;
    // Read as signed this would be -4, and passing through a float would round it to 4294967296.
    f.Triangles[1].Color = 0xFFFFFFFC;
    GetObjectFace(0, 0, 0, Corners);
    EXPECT_EQ(At(Corners, 0, 5), 16777215.0);
    EXPECT_EQ(At(Corners, 1, 5), 4294967292.0);
}

TEST_F(FaceQueries, SlotsOutsideTheTableHaveNoFaces) {
    AddSurface(0, {3}, 0);
    for (int32_t slot : {-1, 4096, INT32_MIN}) {
        EXPECT_EQ(CountObjectFaces(slot), 0);
        GetObjectFace(slot, 0, 0, Corners);
        ExpectAllZero(Corners);
    }
}

// A plain TEST without the fixture, so no renderer is made; the query still has to shape and zero
// the matrix.
TEST(FaceQueriesWithoutRenderer, AnswerNothing) {
    ASSERT_EQ(ActiveRenderer, nullptr);
    RealArray corners;
    EXPECT_EQ(CountObjectFaces(0), 0);
    GetObjectFace(0, 0, 0, corners);
    EXPECT_EQ(corners.Size1, 3);
    EXPECT_EQ(corners.Data()[26], 0.0);
}

} // namespace
