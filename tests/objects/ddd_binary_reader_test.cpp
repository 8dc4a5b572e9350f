// The binary .ddd form: the example file, colours, versions and their run-log
// lines, both layouts, truncation and the limits a file must keep, each read
// from a disk file and from a memory block.
#include "object_test_support.h"

#include "objects/ddd_reader.h"
#include "objects/normal_table.h"
#include "objects/object_log.h"
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fixture for the tests run once per source kind. Put stores the bytes on disk or in a memory
// block and returns the name to read them by, so a test body is the same for both.
class BinaryForm : public SourceTest {
  protected:
    // Expects a refusal whose run-log lines are exactly lines + the name.
    void ExpectRefused(const std::string& name, std::vector<std::string> lines) {
        // LogLines is compared as a whole, so the log must be empty before this call; a test that
        // checks several files renews the fixture between them.
        EXPECT_FALSE(ReadObjectFile(Object, name.c_str()));
        EXPECT_EQ(Object.Frames.Count, 0);
        // A zero Count alone would also pass for a list that still holds its block, so Capacity is
        // checked too.
        EXPECT_EQ(Object.Frames.Capacity, 0) << "nothing read stays in the object";
        EXPECT_EQ(Object.Palette.Count, 0);
        EXPECT_EQ(Object.NormalsPresent, 0);
        lines.push_back(FormatObjectLogText(LogObjectName, name.c_str()));
        EXPECT_EQ(LogLines(), lines);
    }
    void ExpectReadError(const std::vector<uint8_t>& bytes) {
        ExpectRefused(Put(bytes), {ObjectLogFormat(LogReadError)});
    }

    MeshObjectX Object;
};

TEST_P(BinaryForm, ReadsTheExampleFile) {
    std::vector<uint8_t> bytes = ExampleDddFile();
    // 24 header bytes, 4 for one palette word, 3 * 8 for the texture coordinates, 4 for the node
    // count and 3 * 14 for the nodes make 98.
    ASSERT_EQ(bytes.size(), 98u);
    ASSERT_TRUE(ReadObjectFile(Object, Put(bytes).c_str()));
    EXPECT_TRUE(LogLines().empty());
    ASSERT_EQ(Object.Frames.Count, 1);
    EXPECT_EQ(std::vector<uint32_t>(Object.Palette.begin(), Object.Palette.end()),
              std::vector<uint32_t>{0xFF});
    EXPECT_EQ(Object.Palette.Step, 1);
    EXPECT_EQ(Object.NormalsPresent, 1);
    EXPECT_EQ(Object.TangentsPresent, 0);
    EXPECT_EQ(Object.DrawList.Count, 0);
    const MeshFrame& f = Object.Frames[0];
    EXPECT_EQ(f.Triangles.Count, 0);
    ASSERT_EQ(f.Nodes.Count, 3);
    for (int i = 0; i < 3; ++i) {
        const MeshVertex& v = f.Nodes[i];
        EXPECT_EQ(v.Position[0], float(i));
        EXPECT_EQ(v.Position[1], 2.0f * float(i));
        EXPECT_EQ(v.Position[2], 3.0f * float(i));
        EXPECT_EQ(v.Color, 0xFFu);
        EXPECT_EQ(v.PaletteIndex, 0);
        // The lowest byte of the colour word is red, so 0xFF gives 1, 0, 0. The fourth component
        // is 1 although the top byte of the word is 0.
        EXPECT_EQ(v.Rgba[0], 1.0f);
        EXPECT_EQ(v.Rgba[1], 0.0f);
        EXPECT_EQ(v.Rgba[2], 0.0f);
        EXPECT_EQ(v.Rgba[3], 1.0f);
        for (int a = 0; a < 3; ++a) {
            // The node stores an index into NormalTable, not a vector. The 2.0 layout fills no
            // tangent, bitangent or light vector, so those stay zero.
            EXPECT_EQ(v.Normal[a], NormalTable[0][a]);
            EXPECT_EQ(v.Tangent[a], 0.0f);
            EXPECT_EQ(v.Bitangent[a], 0.0f);
            EXPECT_EQ(v.LightVector[a], 0.0f);
        }
        EXPECT_EQ(v.TexCoord[0], 0.125f * float(i)) << "node i takes texture coordinate i";
        EXPECT_EQ(v.TexCoord[1], 0.25f + float(i));
    }
}

TEST_P(BinaryForm, AppliesTheColourRule) {
    const uint32_t words[] = {StartFan, 0xFFFFFFFC, 0x80FF8000};
    // The counts after the version are frames, palette words and texture coordinates: here 1, 3
    // and 3.
    Bytes b = DddHeader(2.0, 1, 3, 3);
    for (uint32_t w : words)
        b.U32(w);
    // Coordinate i has u = i, which lets the checks below tell whose coordinate a node received.
    for (int i = 0; i < 3; ++i)
        b.F32(float(i)).F32(0);
    b.I32(3);
    for (uint8_t i = 0; i < 3; ++i)
        V2Node(b, 0, 0, 0, 161, i);
    ASSERT_TRUE(ReadObjectFile(Object, Put(b.Data).c_str()));
    const auto& n = Object.Frames[0].Nodes;
    // The first two words are drawn white instead of being decoded: the low byte of 0xFFFFFFFC
    // would otherwise give 252/255 for red.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(n[i].Color, words[i]);
        EXPECT_EQ(n[i].Rgba[0], 1.0f);
        EXPECT_EQ(n[i].Rgba[1], 1.0f);
        EXPECT_EQ(n[i].Rgba[2], 1.0f);
        EXPECT_EQ(n[i].TexCoord[0], float(i)) << "a start record has its own coordinate";
    }
    // From the lowest byte up, 0x80FF8000 holds 0x00, 0x80 and 0xFF, giving 0, 128/255 and 1. Its
    // top byte 0x80 stays in Color but does not reach the fourth component.
    EXPECT_EQ(n[2].Color, 0x80FF8000u) << "the top byte is kept";
    EXPECT_EQ(n[2].Rgba[0], 0.0f);
    EXPECT_EQ(n[2].Rgba[1], 128.0f / 255.0f);
    EXPECT_EQ(n[2].Rgba[2], 1.0f);
    EXPECT_EQ(n[2].Rgba[3], 1.0f);
    EXPECT_EQ(n[2].Normal[0], -0.688191f) << "entry 161";
    EXPECT_EQ(n[2].Normal[1], -0.587785f);
    EXPECT_EQ(n[2].Normal[2], -0.425325f);
}

TEST(NormalTable, HoldsTheMd2NormalsInOrder) {
    // Both ends are pinned to catch a shifted or reordered table; the length check below catches a
    // wrong component in the entries between.
    EXPECT_EQ(NormalTable[0][0], -0.525731f);
    EXPECT_EQ(NormalTable[0][1], 0.0f);
    EXPECT_EQ(NormalTable[0][2], 0.850651f);
    EXPECT_EQ(NormalTable[161][0], -0.688191f);
    EXPECT_EQ(NormalTable[161][1], -0.587785f);
    EXPECT_EQ(NormalTable[161][2], -0.425325f);
    for (int i = 0; i < NormalTableSize; ++i) {
        // The table holds six decimals, so the lengths are 1 only to about that precision, hence
        // the tolerance.
        double len = std::sqrt(double(NormalTable[i][0]) * NormalTable[i][0] +
                               double(NormalTable[i][1]) * NormalTable[i][1] +
                               double(NormalTable[i][2]) * NormalTable[i][2]);
        EXPECT_NEAR(len, 1.0, 1e-5) << "entry " << i;
    }
}

// A quantised file of one frame with the given node, offset and scale.
std::vector<uint8_t> QuantisedFile(double version, const uint8_t q[3], float offset, float scale,
                                   float v) {
    // One palette word, one coordinate (0.5, v) and one node. This layout puts three offsets and
    // three scales between the node count and the nodes, and a position takes three bytes instead
    // of three floats.
    Bytes b = DddHeader(version, 1, 1, 1);
    b.U32(0x00123456).F32(0.5f).F32(v);
    b.I32(1);
    for (int a = 0; a < 3; ++a)
        b.F32(offset);
    for (int a = 0; a < 3; ++a)
        b.F32(scale);
    b.U8(q[0]).U8(q[1]).U8(q[2]).U8(5).U8(0);
    return b.Data;
}

struct VersionCase {
    double version;
    bool quantised; // read in the quantised layout; otherwise refused unless 2.0
    bool refused;
};

TEST_P(BinaryForm, VersionsSelectTheLayoutOrAreRefused) {
    // 1.0199999809265137 is 1.02 rounded to float32, so its refusal shows that the limit is
    // compared in double. NaN makes every ordered comparison false, so a check that only looks for
    // too small or too large would let it through.
    const VersionCase cases[] = {
        {2.0, false, false}, {1.5, true, false},
        {1.02, true, false}, {1.0199999809265137, false, true},
        {2.5, false, true},  {std::numeric_limits<double>::quiet_NaN(), false, true},
        {-1.0, false, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        // Renewed by hand because all cases share one test body and a refusal is checked against
        // the whole log.
        TearDown();
        SetUp();
        const uint8_t q[3] = {1, 2, 3};
        std::vector<uint8_t> bytes =
            c.version == 2.0 ? ExampleDddFile() : QuantisedFile(c.version, q, 0, 1, 0.5f);
        if (c.refused) {
            std::string name = Put(bytes);
            // The version line comes first, then the general read error, then the name that
            // ExpectRefused adds.
            ExpectRefused(name, {FormatObjectLogText(LogWrongVersion, c.version, 2.0),
                                 ObjectLogFormat(LogReadError)});
            continue;
        }
        ASSERT_TRUE(ReadObjectFile(Object, Put(bytes).c_str()));
        EXPECT_EQ(Object.Frames.Step, c.quantised ? 1 : 128);
        // The byte 1 with offset 0 and scale 1 gives 1.0, while node 0 of the example file lies at
        // 0.
        EXPECT_EQ(Object.Frames[0].Nodes[0].Position[0], c.quantised ? 1.0f : 0.0f);
    }
}

TEST(VersionLine, ShowsTwoDecimals) {
    EXPECT_EQ(FormatObjectLogText(LogWrongVersion, 2.5, 2.0),
              "Wrong .ddd version: 2.50. Can use 1.02-2.00\n");
    // The refused value prints the same as the lower limit, since the line rounds to two decimals.
    EXPECT_EQ(FormatObjectLogText(LogWrongVersion, 1.0199999809265137, 2.0),
              "Wrong .ddd version: 1.02. Can use 1.02-2.00\n");
}

// Version 2.5 is refused with a line of its own when the 24-byte header is whole. Here the header
// ends early, and the missing count is reported before the version is judged.
TEST_P(BinaryForm, CountsThatCannotBeReadWholeLogNoVersionLine) {
    Bytes b;
    b.I32(13021975).F64(2.5).I32(1).I32(1); // 20 bytes: T is missing
    ExpectReadError(b.Data);
}

struct QuantisedCase {
    uint8_t q[3];
    float offset, scale;
    float position[3];
};

TEST_P(BinaryForm, QuantisedPositionsAndTexCoords) {
    // The first case scales only: 255 * 0.5 = 127.5 and 128 * 0.5 = 64. The second takes the
    // offset away: 0 - 128 = -128 and 255 - 128 = 127.
    const QuantisedCase cases[] = {
        {{0, 255, 128}, 0, 0.5f, {0.0f, 127.5f, 64.0f}},
        {{0, 255, 128}, 128, 1, {-128.0f, 127.0f, 0.0f}},
    };
    for (const QuantisedCase& c : cases) {
        ASSERT_TRUE(
            ReadObjectFile(Object, Put(QuantisedFile(1.5, c.q, c.offset, c.scale, 0.25f)).c_str()));
        const MeshVertex& v = Object.Frames[0].Nodes[0];
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(v.Position[a], c.position[a]);
            // Unlike the 2.0 layout, this one fills tangent and bitangent, here both with entry 0.
            EXPECT_EQ(v.Tangent[a], NormalTable[0][a]);
            EXPECT_EQ(v.Bitangent[a], NormalTable[0][a]);
            EXPECT_EQ(v.Normal[a], NormalTable[5][a]);
        }
        EXPECT_EQ(v.TexCoord[0], 0.5f);
        // The quantised layout turns the sign of v, so the stored 0.25 is read as -0.25.
        EXPECT_EQ(v.TexCoord[1], -0.25f);
        EXPECT_EQ(Object.Frames.Initial, 1);
    }
    const uint8_t q[3] = {0, 0, 0};
    ASSERT_TRUE(ReadObjectFile(Object, Put(QuantisedFile(1.5, q, 0, 1, 0.0f)).c_str()));
    // 0.0 == -0.0 holds, so EXPECT_EQ could not show the sign; signbit does.
    EXPECT_TRUE(std::signbit(Object.Frames[0].Nodes[0].TexCoord[1])) << "0.0 becomes -0.0";
}

TEST_P(BinaryForm, Version2KeepsTexCoordsAsStored) {
    Bytes b = DddHeader(2.0, 1, 1, 2);
    // In file order: the palette word, the coordinates (0, 0.25) and (0, 0.0), and the node count
    // 2. The zero v shows that 2.0 does not turn the sign.
    b.U32(1).F32(0).F32(0.25f).F32(0).F32(0.0f).I32(2);
    V2Node(b, 0, 0, 0, 0, 0);
    V2Node(b, 0, 0, 0, 0, 0);
    ASSERT_TRUE(ReadObjectFile(Object, Put(b.Data).c_str()));
    EXPECT_EQ(Object.Frames[0].Nodes[0].TexCoord[1], 0.25f);
    EXPECT_FALSE(std::signbit(Object.Frames[0].Nodes[1].TexCoord[1]));
}

TEST_P(BinaryForm, NoFramesReadsSuccessfully) {
    ASSERT_TRUE(ReadObjectFile(Object, Put(DddHeader(2.0, 0, 0, 0).Data).c_str()));
    EXPECT_EQ(Object.Frames.Count, 0);
    // The flag is set by a successful read, even when there is no node to carry a normal.
    EXPECT_EQ(Object.NormalsPresent, 1);
}

TEST_P(BinaryForm, EveryTruncationIsARefusal) {
    const std::vector<uint8_t> whole = ExampleDddFile();
    // The lengths 0 to 97 cut the file at each byte, so every field is met half read. The shortest
    // pieces go to the text form, which must log the same lines.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        TearDown();
        SetUp();
        ExpectReadError(std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
    }
}

TEST_P(BinaryForm, QuantisedTruncationIsARefusal) {
    const uint8_t q[3] = {1, 2, 3};
    std::vector<uint8_t> bytes = QuantisedFile(1.5, q, 0, 1, 0);
    // Only the last byte of the only node is missing, which a check made before the node bytes are
    // read would not notice.
    bytes.pop_back();
    ExpectReadError(bytes);
}

// Files that break the limits of the form, each refused with a read error.
TEST_P(BinaryForm, FilesBreakingTheLimitsAreRefused) {
    // Builds a file with one frame, one palette word, t coordinates and n equal nodes. With (1, 1,
    // 0, 0) it would be valid, so each call below breaks one rule.
    auto withNode = [](int32_t t, int32_t n, uint8_t normal, uint8_t paletteIndex) {
        Bytes b = DddHeader(2.0, 1, 1, t);
        b.U32(0xFF);
        for (int i = 0; i < t; ++i)
            b.F32(0).F32(0);
        b.I32(n);
        for (int i = 0; i < n; ++i)
            V2Node(b, 0, 0, 0, normal, paletteIndex);
        return b.Data;
    };
    // Negative counts come first, then a negative node count, normal indices past the last entry
    // 161, palette index 1 in a palette of one, and two nodes for one coordinate.
    const std::vector<std::vector<uint8_t>> files = {
        DddHeader(2.0, -1, 0, 0).Data, DddHeader(2.0, 0, -1, 0).Data, DddHeader(2.0, 0, 0, -1).Data,
        withNode(1, -1, 0, 0),         withNode(1, 1, 162, 0),        withNode(1, 1, 255, 0),
        withNode(1, 1, 0, 1),          withNode(1, 2, 0, 0), // more nodes than T
    };
    for (const auto& bytes : files) {
        TearDown();
        SetUp();
        ExpectReadError(bytes);
    }
}

TEST_P(BinaryForm, CountsBeyondTheInputAskForNoMemory) {
    // Each declares far more than its few bytes can hold: a read error, not
    // an allocation that fails.
    const std::vector<std::vector<uint8_t>> files = {
        DddHeader(2.0, 0, 500000000, 0).Data,
        DddHeader(2.0, 0, 0, 500000000).Data,
        DddHeader(2.0, INT32_MAX, 0, 0).Data,
        DddHeader(1.5, INT32_MAX, 0, 0).Data,
        Bytes(DddHeader(2.0, 1, 0, INT32_MAX)).I32(INT32_MAX).Data,
    };
    // The log tells the two failures apart: a malloc-error line here would fail the test.
    // 500000000 coordinates of 8 bytes are 4000000000 bytes, more than a signed 32-bit size can
    // hold.
    for (const auto& bytes : files) {
        TearDown();
        SetUp();
        ExpectReadError(bytes);
    }
}

TEST_P(BinaryForm, AllocationFailureIsAMallocError) {
    std::string name = Put(ExampleDddFile());
    // The limit is shared by the whole program. It is lowered after the source is stored and
    // restored before the checks, so that only the read meets it.
    std::size_t saved = AllocationLimitBytes;
    AllocationLimitBytes = 64; // room for the palette, not for 512 records
    bool read = ReadObjectFile(Object, name.c_str());
    AllocationLimitBytes = saved;
    EXPECT_FALSE(read);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{ObjectLogFormat(LogMallocError),
                                        FormatObjectLogText(LogObjectName, name.c_str())}));
}

TEST_P(BinaryForm, ShortSourcesGoToTheTextFormWhichRefusesThem) {
    // These are the first three bytes of the start word 13021975 (0x00C6B317), lowest byte first;
    // without the fourth the file does not count as binary.
    ExpectReadError({0x17, 0xB3, 0xC6});
}

TEST_P(BinaryForm, RefusedNameIsLoggedAsGiven) {
    std::string name = Put(std::string("not an object"));
    ExpectRefused(name, {ObjectLogFormat(LogReadError)});
    if (GetParam() == SourceKind::Memory) {
        // rfind with position 0 matches only at the start, so this tests for the prefix.
        EXPECT_EQ(name.rfind("mem://", 0), 0u);
    }
}

TEST_F(ObjectStoreTest, SourcesThatDoNotOpenLogNothing) {
    MeshObjectX object;
    // The old palette word shows that the object is emptied even when no source opens.
    object.Palette.Append(1);
    EXPECT_FALSE(ReadObjectFile(object, ""));
    EXPECT_FALSE(ReadObjectFile(object, nullptr));
    EXPECT_FALSE(ReadObjectFile(object, PathOf("missing.ddd").c_str()));
    EXPECT_FALSE(ReadObjectFile(object, Folder.c_str())) << "a folder is no file";
    EXPECT_EQ(object.Palette.Count, 0) << "the object is emptied first";
    EXPECT_TRUE(LogLines().empty());
}

// Runs each BinaryForm test twice, once per source kind.
INSTANTIATE_TEST_SUITE_P(Sources, BinaryForm,
                         ::testing::Values(SourceKind::Disk, SourceKind::Memory), SourceName);

} // namespace
