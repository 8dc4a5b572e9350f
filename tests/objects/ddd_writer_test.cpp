// The binary writer: round trips through the reader, the file's layout, and
// the objects and names it refuses.
#include "object_test_support.h"

#include "objects/ddd_reader.h"
#include "objects/ddd_writer.h"
#include "objects/normal_table.h"

#include <gtest/gtest.h>

#include "platform/files.h"

#include <sys/stat.h>

namespace {

using BinaryWriter = ObjectStoreTest;

TEST_F(BinaryWriter, RoundTripsATextObject) {
    MeshObjectX text;
    // Two coordinates, one face whose corners take coordinates 0, 1 and 0, and one frame of three
    // nodes with normals.
    std::string source = WriteFile("one.ddd", std::string("DDDA 1.1 2 0.25 0.5 0.75 1 "
                                                          "1 255 0 0 3 0 0 1 1 2 0 1 3 "
                                                          "0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1"));
    ASSERT_TRUE(ReadObjectFile(text, source.c_str()));
    std::string saved = PathOf("saved.ddd");
    ASSERT_TRUE(WriteBinaryObjectFile(text, saved.c_str()));
    struct stat st;
    ASSERT_EQ(stat(saved.c_str(), &st), 0);
    // 24 + 4 P + 8 T + one frame of 4 + 14 N, with P = 2 and T = N = 4.
    EXPECT_EQ(st.st_size, 24 + 8 + 32 + 4 + 56);

    MeshObjectX binary;
    ASSERT_TRUE(ReadObjectFile(binary, saved.c_str()));
    ASSERT_EQ(binary.Frames.Count, 1);
    EXPECT_EQ(binary.Palette.Count, 2);
    const auto& a = text.Frames[0].Nodes;
    const auto& b = binary.Frames[0].Nodes;
    // The text has two coordinates but the saved file four, one for each record, since node i
    // takes coordinate i in the binary form.
    ASSERT_EQ(b.Count, a.Count);
    // The file keeps a normal as a one-byte table index, so (0, 0, 1) comes back as the nearest
    // entry; normals are therefore left out of the loop below.
    const uint8_t up = NearestNormalIndex(0, 0, 1);
    for (int32_t i = 0; i < a.Count; ++i) {
        EXPECT_EQ(std::memcmp(a[i].Position, b[i].Position, 12), 0);
        // The text reader has already turned the sign of v and version 2.0 keeps it as stored, so
        // it is not turned twice.
        EXPECT_EQ(std::memcmp(a[i].TexCoord, b[i].TexCoord, 8), 0);
        EXPECT_EQ(a[i].Color, b[i].Color);
        EXPECT_EQ(a[i].PaletteIndex, b[i].PaletteIndex);
        EXPECT_EQ(std::memcmp(a[i].Rgba, b[i].Rgba, 16), 0);
    }
    EXPECT_EQ(b[1].Normal[2], NormalTable[up][2]);
    EXPECT_EQ(b[2].TexCoord[1], -1.0f) << "the text's v = 1.0 as drawn";
}

TEST(NearestNormal, FindsEveryTableEntry) {
    // Holds only while no two entries are equal.
    for (int i = 0; i < NormalTableSize; ++i)
        ASSERT_EQ(NearestNormalIndex(NormalTable[i][0], NormalTable[i][1], NormalTable[i][2]), i);
    // Start records carry a zero normal, so this input occurs in ordinary objects and needs a
    // fixed answer.
    EXPECT_EQ(NearestNormalIndex(0, 0, 0), 0);
}

TEST_F(BinaryWriter, RefusesWhatTheFormCannotHold) {
    MeshObjectX object;
    ASSERT_TRUE(ReserveMeshFrames(object.Frames, 2));
    // Count is set by hand, which is valid only because the reserve above succeeded for two
    // frames.
    object.Frames.Count = 2;
    object.Palette.Append(1);
    object.Frames[0].Nodes.Append(MakeVertex(0, 0, 0));
    object.Frames[1].Nodes.Append(MakeVertex(0, 0, 0));
    object.Frames[1].Nodes.Append(MakeVertex(0, 0, 0));
    std::string path = PathOf("bad.ddd");
    EXPECT_FALSE(WriteBinaryObjectFile(object, path.c_str())) << "frame 1 has more nodes than T";
    // Each step mends one fault and brings in the next, so every refusal has a single cause.
    object.Frames[1].Nodes.Count = 1;
    object.Frames[1].Nodes[0].PaletteIndex = 1;
    EXPECT_FALSE(WriteBinaryObjectFile(object, path.c_str())) << "palette index 1 of 1";
    // A refused object must leave no file behind.
    EXPECT_FALSE(IsExistingFile(path.c_str()));
    object.Frames[1].Nodes[0].PaletteIndex = 0;
    EXPECT_FALSE(WriteBinaryObjectFile(object, ""));
    // The name of a registered memory block can be read from but not written to.
    RegisteredBlock block(std::string("x"));
    EXPECT_FALSE(WriteBinaryObjectFile(object, block.Name()));
    // The same object and path now succeed, which shows that the refusals above came from the
    // faults alone.
    EXPECT_TRUE(WriteBinaryObjectFile(object, path.c_str()));
}

} // namespace
