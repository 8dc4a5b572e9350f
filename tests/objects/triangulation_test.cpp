// Triangle lists (list, strip and fan orders), the draw list, the colour
// flag, palette building and frame bounds.
#include "object_test_support.h"

#include "objects/triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Palette of the face-order fixtures: a colour, the three start codes and
// 0xFFFFFFFC, which is no start code.
constexpr uint8_t ColorEntry = 0, ListEntry = 1, StripEntry = 2, FanEntry = 3, FcEntry = 4;

// Builds frame 0 from a node script: 'L', 'S' and 'F' are start records,
// lower-case letters corners (their letter in Position x), '4' a corner
// whose palette entry is 0xFFFFFFFC, '!' a corner whose own colour is a start
// code while its palette entry is a colour.
void FillFromScript(MeshObjectX& surface, const std::string& script) {
    // The append order has to match the constants above, because a node refers to its palette word
    // by position. Entry 0 is the colour, 1 to 3 are the start codes and 4 is 0xFFFFFFFC; a
    // reordered palette would turn corners into start records.
    surface.Palette.Append(0x000000FF);
    surface.Palette.Append(StartList);
    surface.Palette.Append(StartStrip);
    surface.Palette.Append(StartFan);
    surface.Palette.Append(0xFFFFFFFC);
    ASSERT_TRUE(ReserveMeshFrames(surface.Frames, 1));
    surface.Frames.Count = 1;
    for (char c : script) {
        // Characters other than 'L', 'S', 'F' and '4' fall through to the colour entry. That
        // includes '!', which therefore is a corner as far as its palette entry goes.
        uint8_t entry = c == 'L'   ? ListEntry
                        : c == 'S' ? StripEntry
                        : c == 'F' ? FanEntry
                        : c == '4' ? FcEntry
                                   : ColorEntry;
        // A node's own colour agrees with its palette word except for '!', which carries
        // StartStrip. That mismatch shows which of the two decides: if the build looked at the
        // node's colour, "Fa!b" would start a strip instead of giving the face "a!b".
        uint32_t color = c == '!' ? StartStrip : surface.Palette[entry];
        // The character code goes into x as a small whole number, which a float holds exactly, so
        // FacesOf can cast it back to the same letter.
        surface.Frames[0].Nodes.Append(MakeVertex(float(c), 0, 0, entry, color));
    }
}

// The faces of frame 0 as letters, faces separated by spaces.
std::string FacesOf(const MeshFrame& frame) {
    std::string out;
    for (int32_t i = 0; i < frame.Triangles.Count; ++i) {
        // A space goes before records 3, 6, 9 and so on, but not before record 0. Six records a to
        // f therefore read "abc def", and an empty list gives an empty string.
        if (i > 0 && i % 3 == 0)
            out += ' ';
        out += char(frame.Triangles[i].Position[0]);
    }
    return out;
}

struct FaceOrderCase {
    const char* script;
    const char* faces;
};

// GoogleTest finds this overload by argument lookup and names a failing case by its script.
void PrintTo(const FaceOrderCase& c, std::ostream* os) {
    *os << '"' << c.script << '"';
}

class FaceOrder : public ::testing::TestWithParam<FaceOrderCase> {};

TEST_P(FaceOrder, FollowsListStripAndFanRules) {
    MeshObjectX surface;
    FillFromScript(surface, GetParam().script);
    surface.BuildTriangleLists();
    EXPECT_EQ(FacesOf(surface.Frames[0]), GetParam().faces);
    // With one frame the draw list must be a plain copy of that frame's triangles, so the counts
    // are compared first and then the records byte by byte, which covers the fields FacesOf does
    // not show.
    EXPECT_EQ(surface.DrawList.Count, surface.Frames[0].Triangles.Count);
    for (int32_t i = 0; i < surface.DrawList.Count; ++i)
        ASSERT_EQ(
            std::memcmp(&surface.DrawList[i], &surface.Frames[0].Triangles[i], sizeof(MeshVertex)),
            0);
}

// Nodes before a start record form a list, and corners that do not complete a face are dropped. In
// a strip the odd faces swap their first two corners to keep the winding: b, c, d becomes "cbd"
// and d, e, f becomes "edf". A fan repeats its first corner. A start record begins afresh, so in
// "SabcdFxyzSmnop" the second strip opens with the unswapped "mno". In "La4b" the word 0xFFFFFFFC
// counts as a corner.
INSTANTIATE_TEST_SUITE_P(Primitives, FaceOrder,
                         ::testing::Values(FaceOrderCase{"abcdef", "abc def"},
                                           FaceOrderCase{"abcdefg", "abc def"},
                                           FaceOrderCase{"abcdefgh", "abc def"},
                                           FaceOrderCase{"Sabcdef", "abc cbd cde edf"},
                                           FaceOrderCase{"Fabcde", "abc acd ade"},
                                           FaceOrderCase{"LabcdefgSpqrs", "abc def pqr rqs"},
                                           FaceOrderCase{"SabcdFxyzSmnop", "abc cbd xyz mno onp"},
                                           FaceOrderCase{"LL", ""}, FaceOrderCase{"Lab", ""},
                                           FaceOrderCase{"Sab", ""}, FaceOrderCase{"Fa", ""},
                                           FaceOrderCase{"La4b", "a4b"},
                                           FaceOrderCase{"Fa!b", "a!b"}));

TEST(Triangulation, CountPassReservesExactlyForStrips) {
    MeshObjectX surface;
    FillFromScript(surface, "Sabcdef");
    surface.BuildTriangleLists();
    const MeshFrame& f = surface.Frames[0];
    // Six strip corners give 6 - 2 = 4 faces, and 4 * 3 = 12 records. The start record itself adds
    // none.
    EXPECT_EQ(f.Triangles.Count, 12);
    EXPECT_EQ(f.Triangles.Capacity, 512) << "12 records by the reserve rule";
    EXPECT_EQ(f.Triangles.Step, 8);
    EXPECT_EQ(f.Triangles.Initial, 8);
}

TEST(Triangulation, DrawListCapacityFollowsTheCopyRule) {
    MeshObjectX surface;
    FillFromScript(surface, "F" + std::string(202, 'a')); // 200 faces, 600 records
    surface.BuildTriangleLists();
    // The same 600 records end in a capacity of 640 in the frame but 768 in the draw list, so the
    // two arrays are not sized by one rule. Sharing a single reserve path between them would fail
    // here.
    EXPECT_EQ(surface.Frames[0].Triangles.Capacity, 640);
    EXPECT_EQ(surface.DrawList.Capacity, 768);
    EXPECT_EQ(surface.DrawList.Count, 600);
    EXPECT_EQ(surface.DrawList.Step, 8);

    MeshObjectX small;
    FillFromScript(small, "abc");
    small.BuildTriangleLists();
    EXPECT_EQ(small.DrawList.Capacity, 512);
}

TEST(Triangulation, RebuildingGivesTheSameLists) {
    MeshObjectX surface;
    FillFromScript(surface, "Fabcde");
    surface.BuildTriangleLists();
    // The second build has to replace the lists. Appending would leave 18 records in the draw list
    // instead of 3 * 3 = 9.
    surface.BuildTriangleLists();
    EXPECT_EQ(FacesOf(surface.Frames[0]), "abc acd ade");
    EXPECT_EQ(surface.DrawList.Count, 9);
}

TEST(Triangulation, FramesWithoutNodesAndObjectsWithoutFramesAreLeftAlone) {
    MeshObjectX empty;
    // The value 7 and the single draw record are markers: with no frames the build must return
    // before it resets the flag or empties the draw list.
    empty.HasColors = 7;
    empty.DrawList.Append(MakeVertex(1, 1, 1));
    empty.BuildTriangleLists();
    ComputeFrameBounds(empty);
    EXPECT_EQ(empty.HasColors, 7);
    EXPECT_EQ(empty.DrawList.Count, 1);

    MeshObjectX surface;
    FillFromScript(surface, "abc");
    ASSERT_TRUE(ReserveMeshFrames(surface.Frames, 2));
    surface.Frames.Count = 2;
    // This frame has a triangle but no nodes. The build must not clear it, so triangles already
    // present in such a frame survive a rebuild.
    surface.Frames[1].Triangles.Append(MakeVertex(5, 5, 5));
    surface.BuildTriangleLists();
    EXPECT_EQ(surface.Frames[1].Triangles.Count, 1) << "a frame without nodes is passed over";
}

TEST(Triangulation, BaseObjectBuildsNothing) {
    MeshObject object;
    ASSERT_TRUE(ReserveMeshFrames(object.Frames, 1));
    object.Frames.Count = 1;
    object.Palette.Append(0xFF);
    // Three corners would make one face in a MeshObjectX, as "abc" does above, so the zero count
    // below comes from the base type and not from a lack of input.
    for (int i = 0; i < 3; ++i)
        object.Frames[0].Nodes.Append(MakeVertex(float(i), 0, 0));
    object.BuildTriangleLists();
    EXPECT_EQ(object.Frames[0].Triangles.Count, 0);
}

struct HasColorsCase {
    std::vector<uint32_t> palette;
    int32_t expected;
};

class HasColors : public ::testing::TestWithParam<HasColorsCase> {};

TEST_P(HasColors, CountsOnlyRealNonWhiteColours) {
    MeshObjectX surface;
    for (uint32_t w : GetParam().palette)
        surface.Palette.Append(w);
    ASSERT_TRUE(ReserveMeshFrames(surface.Frames, 1));
    surface.Frames.Count = 1;
    // The object needs a frame, since without frames the build leaves HasColors as it was. One
    // node makes no face, so the flag is shown to depend on the palette and not on the triangles.
    surface.Frames[0].Nodes.Append(MakeVertex(0, 0, 0));
    surface.BuildTriangleLists();
    EXPECT_EQ(surface.HasColors, GetParam().expected);
}

// Start codes and white, 0x00FFFFFF, do not set the flag. Neither does 0xFFFFFFFC, although the
// face build treats it as a corner; 0xFFFFFFFB, one lower, does count as a colour.
INSTANTIATE_TEST_SUITE_P(Palettes, HasColors,
                         ::testing::Values(HasColorsCase{{StartFan, 0x00FFFFFF}, 0},
                                           HasColorsCase{{StartFan, 0xFF}, 1}, HasColorsCase{{}, 0},
                                           HasColorsCase{{0xFFFFFFFC}, 0},
                                           HasColorsCase{{0xFFFFFFFB}, 1}));

TEST(ColorPalette, TakesDistinctWordsInFirstMetOrder) {
    MeshObject object;
    ASSERT_TRUE(ReserveMeshFrames(object.Frames, 2));
    object.Frames.Count = 2;
    object.Palette.Append(99); // replaced
    // The nodes are made with palette index 0, so the other indices checked below must have been
    // written by the build. The second 5 reuses entry 0 and 9 becomes entry 2; the next frame
    // finds 9 there and adds 11 as entry 3, because the frames share one palette.
    for (uint32_t c : {5u, 7u, 5u, 9u})
        object.Frames[0].Nodes.Append(MakeVertex(0, 0, 0, 0, c));
    for (uint32_t c : {9u, 11u})
        object.Frames[1].Nodes.Append(MakeVertex(0, 0, 0, 0, c));
    ASSERT_TRUE(BuildColorPalette(object));
    EXPECT_EQ(std::vector<uint32_t>(object.Palette.begin(), object.Palette.end()),
              (std::vector<uint32_t>{5, 7, 9, 11}));
    const auto& n0 = object.Frames[0].Nodes;
    EXPECT_EQ(n0[0].PaletteIndex, 0);
    EXPECT_EQ(n0[1].PaletteIndex, 1);
    EXPECT_EQ(n0[2].PaletteIndex, 0);
    EXPECT_EQ(n0[3].PaletteIndex, 2);
    EXPECT_EQ(object.Frames[1].Nodes[0].PaletteIndex, 2);
    EXPECT_EQ(object.Frames[1].Nodes[1].PaletteIndex, 3);
}

TEST(ColorPalette, IndicesKeepTheLowEightBits) {
    MeshObject object;
    ASSERT_TRUE(ReserveMeshFrames(object.Frames, 1));
    object.Frames.Count = 1;
    for (uint32_t c = 0; c < 300; ++c)
        object.Frames[0].Nodes.Append(MakeVertex(0, 0, 0, 0, 0x10000 + c));
    // Node 300 repeats the colour of node 260. The search has to compare whole colours across the
    // full palette: it finds entry 260, adds nothing, and stores 260 - 256 = 4.
    object.Frames[0].Nodes.Append(MakeVertex(0, 0, 0, 0, 0x10000 + 260));
    ASSERT_TRUE(BuildColorPalette(object));
    EXPECT_EQ(object.Palette.Count, 300);
    EXPECT_EQ(object.Frames[0].Nodes[256].PaletteIndex, 0) << "the 257th colour";
    EXPECT_EQ(object.Frames[0].Nodes[257].PaletteIndex, 1);
    EXPECT_EQ(object.Frames[0].Nodes[300].PaletteIndex, 4) << "found again at 260";
}

struct BoundsCase {
    std::vector<std::array<float, 3>> corners;
    std::array<float, 3> center;
    float radius;
};

class FrameBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(FrameBounds, AreTheMeanAndTheLargestDistance) {
    MeshObject object;
    ASSERT_TRUE(ReserveMeshFrames(object.Frames, 1));
    object.Frames.Count = 1;
    MeshFrame& f = object.Frames[0];
    // The 99s are stale values, so the cases that expect zero prove that the bounds were written
    // and not merely left at their initial state.
    f.BoundRadius = 99;
    f.BoundCenter[0] = 99;
    for (const auto& p : GetParam().corners)
        f.Triangles.Append(MakeVertex(p[0], p[1], p[2]));
    ComputeFrameBounds(object);
    EXPECT_EQ(f.BoundCenter[0], GetParam().center[0]);
    EXPECT_EQ(f.BoundCenter[1], GetParam().center[1]);
    EXPECT_EQ(f.BoundCenter[2], GetParam().center[2]);
    EXPECT_EQ(f.BoundRadius, GetParam().radius);
}

// In the first case the mean is (3/3, 3/3, 0) = (1, 1, 0), and the corner (3, 0, 0) lies sqrt(4 +
// 1) away, farther than the origin at sqrt(2). In the third the largest distance is 0.0003, yet
// the expected radius is exactly 0, so tiny radii are flattened. With no corners there is no mean
// to divide out and the bounds are zero.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameBounds,
    ::testing::Values(BoundsCase{{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {1, 1, 0}, std::sqrt(5.0f)},
                      BoundsCase{{{2, 3, 4}, {2, 3, 4}, {2, 3, 4}}, {2, 3, 4}, 0.0f},
                      BoundsCase{{{0.0003f, 0, 0}, {-0.0003f, 0, 0}, {0, 0, 0}}, {0, 0, 0}, 0.0f},
                      BoundsCase{{}, {0, 0, 0}, 0.0f}));

TEST(FrameBounds, FrameWithoutCompleteFaceGetsZeroBounds) {
    MeshObjectX surface;
    // Two fan corners do not complete a face, so the frame has nodes but no triangles, and its old
    // radius of 3 must be overwritten.
    FillFromScript(surface, "Fab");
    surface.Frames[0].BoundRadius = 3;
    surface.BuildTriangleLists();
    ComputeFrameBounds(surface);
    EXPECT_EQ(surface.Frames[0].Triangles.Count, 0);
    EXPECT_EQ(surface.Frames[0].BoundRadius, 0.0f);
}

} // namespace
