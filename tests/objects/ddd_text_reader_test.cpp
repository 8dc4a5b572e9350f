// The "DDDA" text form: tokens, comments, numbers, versions, what the object
// gets, texts that stop early and the limits a text must keep, each read
// from a disk file and from a memory block.
#include "object_test_support.h"

#include "objects/ddd_reader.h"
#include "objects/ddd_text_reader.h"
#include "objects/object_log.h"
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One face of colour 255, 0, 0 on nodes 0, 1 and 2, and one frame of three
// nodes, each with the normal (0, 0, 1).
const char* const OneFace11 = "DDDA 1.1 0 1 255 0 0 3 0 0 1 0 2 0 1 3 "
                              "0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1";
// The same face in version 1.0. After T = 0 coordinates and G = 1 face come the colour, the corner
// count 3 and a (node, coordinate) pair per corner; then F = 1 frame and M = 3 nodes, each with
// three numbers instead of six.
const char* const OneFace10 = "DDDA 1.0 0 1 255 0 0 3 0 0 1 0 2 0 1 3 0 0 0 1 0 0 0 1 0";

// Fixture for texts read through ReadObjectFile, the same entry point as for binary files, so the
// choice of form is tested along with the text reader.
class TextForm : public SourceTest {
  protected:
    // May be called several times in one test: each read replaces what Object held. The log is not
    // cleared between calls.
    bool Read(const std::string& text) { return ReadObjectFile(Object, Put(text).c_str()); }

    // Compares the whole log, so it needs a fresh fixture when an earlier read in the same test
    // was refused.
    void ExpectRefused(const std::string& text) {
        std::string name = Put(text);
        EXPECT_FALSE(ReadObjectFile(Object, name.c_str()));
        EXPECT_EQ(Object.Frames.Count, 0);
        EXPECT_EQ(LogLines(),
                  (std::vector<std::string>{ObjectLogFormat(LogReadError),
                                            FormatObjectLogText(LogObjectName, name.c_str())}));
    }

    // The object's content as text, to compare two reads.
    std::string Dump() const {
        // %g prints -0.0 as "-0", so two reads that differ only in the sign of a zero give
        // different texts. A record stays well under the 160 bytes of buf.
        std::string out;
        char buf[160];
        for (uint32_t w : Object.Palette) {
            std::snprintf(buf, sizeof buf, "p%08x ", w);
            out += buf;
        }
        for (const MeshFrame& f : Object.Frames) {
            out += "| ";
            for (const MeshVertex& v : f.Nodes) {
                std::snprintf(buf, sizeof buf, "(%g %g %g n%g %g %g t%g %g c%08x i%d) ",
                              v.Position[0], v.Position[1], v.Position[2], v.Normal[0], v.Normal[1],
                              v.Normal[2], v.TexCoord[0], v.TexCoord[1], v.Color, v.PaletteIndex);
                out += buf;
            }
        }
        return out;
    }

    MeshObjectX Object;
};

TEST_P(TextForm, ReadsOneFaceWithNormals) {
    ASSERT_TRUE(Read(OneFace11));
    EXPECT_TRUE(LogLines().empty());
    ASSERT_EQ(Object.Frames.Count, 1);
    EXPECT_EQ(Object.NormalsPresent, 1);
    // A face adds its start word and then its colour to the palette, so the start record has index
    // 0 and the corners index 1.
    EXPECT_EQ(std::vector<uint32_t>(Object.Palette.begin(), Object.Palette.end()),
              (std::vector<uint32_t>{StartFan, 0xFF}));
    const auto& n = Object.Frames[0].Nodes;
    // One start record and three corners: the records follow the faces, not the list of nodes in
    // the text.
    ASSERT_EQ(n.Count, 4);
    MeshVertex start{};
    start.Color = StartFan;
    start.Rgba[0] = start.Rgba[1] = start.Rgba[2] = start.Rgba[3] = 1.0f;
    // Comparing all bytes also covers the fields not named here: apart from colour and Rgba, a
    // start record is zero.
    EXPECT_EQ(std::memcmp(&n[0], &start, sizeof start), 0) << "the start record";
    const float corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int k = 0; k < 3; ++k) {
        const MeshVertex& v = n[k + 1];
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(v.Position[a], corners[k][a]);
        EXPECT_EQ(v.Normal[2], 1.0f);
        EXPECT_EQ(v.Color, 0xFFu);
        EXPECT_EQ(v.PaletteIndex, 1);
        EXPECT_EQ(v.Rgba[0], 1.0f);
        EXPECT_EQ(v.Rgba[1], 0.0f);
        EXPECT_EQ(v.Rgba[3], 1.0f);
        EXPECT_EQ(v.TexCoord[0], 0.0f);
        EXPECT_EQ(v.TexCoord[1], 0.0f) << "no texture coordinates: (0, 0)";
    }
    Object.BuildTriangleLists();
    // Triangles holds three entries per triangle, so 3 means one triangle. The list is built by
    // the call above, not by the read.
    EXPECT_EQ(Object.Frames[0].Triangles.Count, 3);
}

TEST_P(TextForm, VersionsBelow11HaveNoNormals) {
    ASSERT_TRUE(Read(OneFace10));
    const auto& n = Object.Frames[0].Nodes;
    ASSERT_EQ(n.Count, 4);
    // Record 0 is the start record, so node i of the text is n[i + 1]. If six numbers were taken
    // per node, node 1 would start at the seventh number and read (0, 1, 0) instead of (1, 0, 0).
    EXPECT_EQ(n[2].Position[0], 1.0f);
    EXPECT_EQ(n[3].Position[1], 1.0f);
    EXPECT_EQ(n[3].Normal[2], 0.0f);
    // Set even though this version stores no normals and they stay zero.
    EXPECT_EQ(Object.NormalsPresent, 1);
}

struct VersionCase {
    const char* version;
    bool normals;
};

TEST_P(TextForm, VersionsAreComparedAsFloat32) {
    // 1.10000001 rounds to the same float32 as 1.1 and so counts as 1.1. "abc" has the value 0,
    // and there is no lower limit: -3 is accepted.
    const VersionCase accepted[] = {{"1.1", true},  {"1.10", true}, {"1.10000001", true},
                                    {"1", false},   {"0", false},   {"-3", false},
                                    {"abc", false}, {"1.0", false}};
    for (const VersionCase& c : accepted) {
        SCOPED_TRACE(c.version);
        // T = 0, G = 0, F = 1 and M = 1, then six numbers, enough for a node with or without a
        // normal.
        std::string text = std::string("DDDA ") + c.version + " 0 0 1 1 1 2 3 4 5 6";
        ASSERT_TRUE(Read(text));
        const MeshVertex* v = Object.Frames[0].Nodes.Items;
        ASSERT_EQ(Object.Frames[0].Nodes.Count, 0) << "no faces: no records";
        (void)v;
    }
    // 1.1000001 rounds to the float32 just above 1.1, so it is refused. No version line is logged
    // in this form, only the read error and the name.
    for (const char* version : {"1.2", "2", "1.1000001", "1e9"}) {
        SCOPED_TRACE(version);
        TearDown();
        SetUp();
        ExpectRefused(std::string("DDDA ") + version + " 0 0 0");
    }
}

TEST_P(TextForm, NormalsFollowTheVersion) {
    for (const VersionCase& c : {VersionCase{"1.10", true}, VersionCase{"1.09", false}}) {
        // One face with a single corner on node 0, and one frame with one node. From 1.1 on, 2 3 4
        // is the position and 5 6 starts the normal, whose missing third number reads as 0; in
        // 1.09 the 5 and 6 are left unread.
        std::string text = std::string("DDDA ") + c.version + " 0 1 0 0 0 1 0 0 1 1 2 3 4 5 6";
        ASSERT_TRUE(Read(text));
        const MeshVertex& corner = Object.Frames[0].Nodes[1];
        EXPECT_EQ(corner.Position[0], 2.0f);
        EXPECT_EQ(corner.Normal[0], c.normals ? 5.0f : 0.0f);
    }
}

TEST_P(TextForm, FirstTokenMustBeExactlyDdda) {
    // The token must match in case and length and be the first thing in the text, so a byte order
    // mark is refused too. That literal is split because D and A are hex digits and would
    // otherwise continue the \xBF escape.
    const std::string texts[] = {"ddda 1.1 0 0 0",
                                 "DDDA1.1 0 0 0",
                                 "DDD 1.1 0 0 0",
                                 "\xEF\xBB\xBF"
                                 "DDDA 1.1 0 0 0",
                                 "",
                                 " \t\r\n  ",
                                 "# only a comment\n",
                                 "DDDAx"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        ExpectRefused(text);
    }
}

TEST_P(TextForm, CommentsReadAsSeparators) {
    ASSERT_TRUE(Read(OneFace11));
    const std::string plain = Dump();
    // A '#' ends the token it touches, as in "1.1#x" and "1#", and a comment may end in LF, in CR
    // LF or with the text itself.
    const std::string variants[] = {
        std::string("# a comment line\n") + OneFace11,
        "DDDA 1.1#x\n0 1 255 0 0 3 0 0 1 0 2 0 1 3 0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1",
        "DDDA\r\n1.1 # comment ending in CR LF\r\n0 1 255 0 0 3 0 0 1 0 2 0 1 3\r\n"
        "0 0 0 0 0 1#\n1 0 0 0 0 1 0 1 0 0 0 1 # trailing",
        "\t\tDDDA 1.1 0 1 255 0 0 3 0 0 1 0 2 0 1 3 0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1\n\n",
    };
    for (const std::string& text : variants) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Read(text));
        EXPECT_EQ(Dump(), plain);
    }
}

TEST_P(TextForm, LongCommentsEndAfter512Bytes) {
    // 600 bytes after the '#' before its LF: the 88 after the first 512 are
    // read as text, here the counts T = 0, G = 0, F = 1 and M = 0.
    std::string tail = " 0 0 1 0";
    // The 8 bytes of tail and 80 spaces make up the 88 bytes, so with the '#' the string has 1 +
    // 512 + 88 = 601.
    std::string comment = "#" + std::string(512, 'x') + tail + std::string(88 - tail.size(), ' ');
    ASSERT_EQ(comment.size(), 601u);
    ASSERT_TRUE(Read("DDDA 1 " + comment + "\n"));
    // If the comment ran on to its LF, no counts would be left and the read would succeed with 0
    // frames.
    EXPECT_EQ(Object.Frames.Count, 1);
}

TEST_P(TextForm, CommentOf512BytesWithoutLfIsSkippedExactly) {
    // After the 512 skipped bytes, "0 0 1 0" follows: T = 0, G = 0, F = 1,
    // one frame without nodes.
    std::string text = "DDDA 1 #" + std::string(512, 'x') + "0 0 1 0";
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Object.Frames.Count, 1);
    // With one x fewer, the skip also takes the first "0". What is left reads as T = 0, G = 1 and
    // a face that starts with 0; the frame count is then missing and counts as 0.
    std::string text2 = "DDDA 1 #" + std::string(511, 'x') + "0 0 1 0";
    ASSERT_TRUE(Read(text2));
    EXPECT_EQ(Object.Frames.Count, 0) << "one byte of the comment read as the count 0";
}

TEST_P(TextForm, LastNumberNeedsNoSeparator) {
    // The 7 is the last byte of the text, so the token must end there without a space or LF after
    // it.
    ASSERT_TRUE(Read("DDDA 1 0 1 0 0 0 3 0 0 1 0 2 0 1 3 0 0 0 1 0 0 0 1 7"));
    EXPECT_EQ(Object.Frames[0].Nodes[3].Position[2], 7.0f);
}

TEST_P(TextForm, TextStoppingInsideTheNodesFillsZeros) {
    // Four numbers for nodes that need nine: node 0 becomes (5, 6, 7), node 1 (8, 0, 0) and node 2
    // (0, 0, 0).
    ASSERT_TRUE(Read("DDDA 1 0 1 0 0 0 3 0 0 1 0 2 0 1 3 5 6 7 8"));
    const auto& n = Object.Frames[0].Nodes;
    ASSERT_EQ(n.Count, 4);
    EXPECT_EQ(n[1].Position[0], 5.0f);
    EXPECT_EQ(n[2].Position[0], 8.0f);
    EXPECT_EQ(n[2].Position[1], 0.0f);
    EXPECT_EQ(n[3].Position[0], 0.0f);
}

TEST_P(TextForm, TextsStoppingEarlyReadTrue) {
    // Counts missing at the end read as 0, so a text with only its version is a valid empty
    // object.
    ASSERT_TRUE(Read("DDDA 1.1"));
    EXPECT_EQ(Object.Frames.Count, 0);
    // T = 2 asks for four numbers and the text holds one. So small a shortfall is filled with
    // zeros; the next test shows where that ends.
    ASSERT_TRUE(Read("DDDA 1 2 0.5"));
    EXPECT_EQ(Object.Frames.Count, 0);
}

TEST_P(TextForm, CountsPromisingFarMoreThanTheTextHoldsAreRefused) {
    // The large number stands in turn as the count of coordinates, faces, corners, frames and
    // nodes. It fits in an int32 and so arrives as a real positive count, not as the value for
    // numbers out of range.
    for (const char* text :
         {"DDDA 1 2000000000", "DDDA 1 0 2000000000", "DDDA 1 0 1 0 0 0 2000000000",
          "DDDA 1 0 0 2000000000", "DDDA 1 0 0 1 2000000000"}) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        ExpectRefused(text);
    }
}

TEST_P(TextForm, TexCoordsTakeMinusV) {
    // Two coordinates and one face whose three corners all lie on node 0, so only the coordinate
    // index tells corners 1 and 2 apart.
    ASSERT_TRUE(Read("DDDA 1 2 0.25 0.75 0.5 0.0 1 0 0 0 3 0 0 0 1 0 0 1 1 0 0 0"));
    const auto& n = Object.Frames[0].Nodes;
    EXPECT_EQ(n[1].TexCoord[0], 0.25f);
    EXPECT_EQ(n[1].TexCoord[1], -0.75f);
    EXPECT_EQ(n[2].TexCoord[0], 0.5f);
    EXPECT_EQ(n[2].TexCoord[1], 0.0f);
    // The comparison above holds for either zero, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(n[2].TexCoord[1])) << "0.0 gives -0.0";
}

TEST_P(TextForm, ColourComponentsKeepTheirLowEightBits) {
    // 256 keeps 0x00, -1 keeps 0xFF and 300 keeps 0x2C, which is 44. With red in the lowest byte
    // the word is 0x002CFF00.
    ASSERT_TRUE(Read("DDDA 1 0 1 256 -1 300 1 0 0 1 1 0 0 0"));
    EXPECT_EQ(Object.Frames[0].Nodes[1].Color, 0x002CFF00u);
    EXPECT_EQ(Object.Frames[0].Nodes[1].Rgba[1], 1.0f);
    EXPECT_EQ(Object.Frames[0].Nodes[1].Rgba[2], 44.0f / 255.0f);
}

TEST_P(TextForm, FramesShareFacesAndHaveTheirOwnNodes) {
    // One coordinate and one face, then two frames of three nodes. The face is stored once in the
    // text, but each frame gets its own start record and corners.
    ASSERT_TRUE(Read("DDDA 1 1 0.5 0.5 1 9 0 0 3 0 0 1 0 2 0 "
                     "2 3 0 0 0 1 0 0 0 1 0 3 5 5 5 6 5 5 5 6 5"));
    ASSERT_EQ(Object.Frames.Count, 2);
    for (const MeshFrame& f : Object.Frames) {
        ASSERT_EQ(f.Nodes.Count, 4);
        EXPECT_EQ(f.Nodes[1].Color, 9u);
        EXPECT_EQ(f.Nodes[1].TexCoord[1], -0.5f);
    }
    EXPECT_EQ(Object.Frames[1].Nodes[2].Position[0], 6.0f);
    // One start word and one colour: the palette grows with the faces, not with the frames.
    EXPECT_EQ(Object.Palette.Count, 2);
}

// Around the frame list's initial capacity of 512: every frame gets a
// place of its own.
TEST_P(TextForm, FrameCountsAroundTheInitialCapacityAllFit) {
    // 512 frames fill the first block exactly and 513 is the first count that needs more room; the
    // neighbours catch a growth check that is off by one.
    for (int frames : {511, 512, 513, 514}) {
        SCOPED_TRACE(frames);
        std::string text = "DDDA 1 0 0 " + std::to_string(frames);
        for (int f = 0; f < frames; ++f)
            text += " 0";
        ASSERT_TRUE(Read(text));
        ASSERT_EQ(Object.Frames.Count, frames);
        EXPECT_GE(Object.Frames.Capacity, frames);
        for (const MeshFrame& f : Object.Frames)
            EXPECT_EQ(f.Nodes.Count, 0);
    }
}

TEST_P(TextForm, FacesOfFewCornersMakeNoTriangles) {
    // Four faces of colour 1, 0, 0 with 0, 1, 2 and 5 corners, then one frame of five nodes. Even
    // the face without corners leaves a start record.
    ASSERT_TRUE(Read("DDDA 1 0 4  1 0 0 0  1 0 0 1 0 0  1 0 0 2 0 0 1 0  "
                     "1 0 0 5 0 0 1 0 2 0 3 0 4 0  1 5 0 0 0 1 0 0 2 0 0 3 0 0 4 0 0"));
    // Nodes: 4 start records and 0 + 1 + 2 + 5 corners.
    EXPECT_EQ(Object.Frames[0].Nodes.Count, 12);
    Object.BuildTriangleLists();
    // A fan of n corners gives n - 2 triangles, so five corners give 3 * 3 entries and the three
    // smaller faces give none.
    EXPECT_EQ(Object.Frames[0].Triangles.Count, 9) << "a fan of 5 corners: 3 faces";
}

TEST_P(TextForm, TokensAfterTheLastFrameAreNotRead) {
    ASSERT_TRUE(Read(OneFace11));
    const std::string plain = Dump();
    // The run of z is longer than the 1023 bytes a token may have, yet the read succeeds, because
    // reading stops after the last number it needs.
    ASSERT_TRUE(Read(std::string(OneFace11) + " 99 98 junk " + std::string(2000, 'z')));
    EXPECT_EQ(Dump(), plain);
}

TEST_P(TextForm, IndicesOutsideTheirListsAreRefused) {
    // In the third text node 2 exists in frame 0 but not in frame 1, so indices have to be checked
    // against the node count of each frame.
    const char* texts[] = {
        "DDDA 1 0 1 0 0 0 3 0 0 1 0 3 0 1 3 0 0 0 1 0 0 0 1 0",               // node 3 of 3
        "DDDA 1 0 1 0 0 0 3 0 0 1 0 -1 0 1 3 0 0 0 1 0 0 0 1 0",              // node -1
        "DDDA 1 0 1 0 0 0 3 0 0 1 0 2 0 2 3 0 0 0 1 0 0 0 1 0 2 0 0 0 1 0 0", // frame 1 has 2
        "DDDA 1 1 0 0 1 0 0 0 3 0 0 1 1 2 0 1 3 0 0 0 1 0 0 0 1 0",           // coordinate 1 of 1
        "DDDA 1 1 0 0 1 0 0 0 3 0 -1 1 0 2 0 1 3 0 0 0 1 0 0 0 1 0",          // coordinate -1
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        ExpectRefused(text);
    }
    // With T = 0 the indices 7, -5 and 99 are read past without a check, while the node indices
    // beside them must still be valid.
    ASSERT_TRUE(Read("DDDA 1 0 1 0 0 0 3 0 7 1 -5 2 99 1 3 0 0 0 1 0 0 0 1 0"))
        << "texture-coordinate indices go unused without coordinates";
}

TEST_P(TextForm, TokensOfMoreThan1023BytesAreRefused) {
    // The token is all zeros and would be a harmless count of 0, so only its length can cause the
    // refusal.
    ExpectRefused("DDDA 1 " + std::string(1024, '0') + " 0 0");
    TearDown();
    SetUp();
    ASSERT_TRUE(Read("DDDA 1 " + std::string(1022, '0') + "1 0 1 0")) << "1023 bytes read";
    EXPECT_EQ(Object.Frames.Count, 0) << "T = 1 took (0, 1); G = 0; F = 0";
}

TEST_P(TextForm, MemoryShortfallIsAMallocErrorAndLeavesNothing) {
    std::string name = Put(std::string(OneFace11));
    std::size_t saved = AllocationLimitBytes;
    AllocationLimitBytes = 4096; // the model fits, 512 records do not
    bool read = ReadObjectFile(Object, name.c_str());
    // Restored before any check, because the limit would otherwise stay in force for the tests
    // that follow.
    AllocationLimitBytes = saved;
    EXPECT_FALSE(read);
    EXPECT_EQ(Object.Frames.Count, 0);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{ObjectLogFormat(LogMallocError),
                                        FormatObjectLogText(LogObjectName, name.c_str())}));
}

INSTANTIATE_TEST_SUITE_P(Sources, TextForm, ::testing::Values(SourceKind::Disk, SourceKind::Memory),
                         SourceName);

struct NumberCase {
    const char* token;
    float value;
};

// Takes a token as parameter instead of a source kind, since the number rule needs no file.
class TokenValue : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TokenValue, FollowsAtofHeldAsFloat32) {
    // Bits are compared instead of values so that "-0" must give -0.0. The second check holds the
    // expected values themselves to atof, read as a double and then rounded to float.
    float v = DddaTokenValue(GetParam().token);
    EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(GetParam().value))
        << v << " for " << GetParam().token;
    EXPECT_EQ(std::bit_cast<uint32_t>(v),
              std::bit_cast<uint32_t>(static_cast<float>(std::atof(GetParam().token))))
        << "as the C library reads it";
}

// A token is read up to the first byte that does not fit, so "12abc" gives 12 and "1.5e" gives
// 1.5. 16777217 lies halfway between two floats and goes to the even one, 16777216; 1e-50 is too
// small for a float and 1e400 too large.
INSTANTIATE_TEST_SUITE_P(
    Spellings, TokenValue,
    ::testing::Values(NumberCase{"12abc", 12.0f}, NumberCase{"abc", 0.0f}, NumberCase{"2.9", 2.9f},
                      NumberCase{"-0.5", -0.5f}, NumberCase{"16777217", 16777216.0f},
                      NumberCase{"1e3", 1000.0f}, NumberCase{".5", 0.5f}, NumberCase{"5.", 5.0f},
                      NumberCase{"-0", -0.0f}, NumberCase{"+7", 7.0f}, NumberCase{"1.5e", 1.5f},
                      NumberCase{"1e+", 1.0f}, NumberCase{"\f12", 12.0f}, NumberCase{"1.1", 1.1f},
                      NumberCase{"0.1000000000000000000000001", 0.1f},
                      NumberCase{"123456789012345678901234567890", 1.2345679e29f},
                      NumberCase{"1e-50", 0.0f},
                      NumberCase{"0.000000000000000000000000001", 1e-27f}, NumberCase{"-", 0.0f},
                      NumberCase{".", 0.0f}, NumberCase{"", 0.0f}, NumberCase{"1e400", INFINITY}));

TEST(TokenValue, OtherSpellingsReadByTheDecimalRule) {
    // These stay out of the list above because atof would read 0x10 as 16 and accept inf and nan,
    // where this rule takes decimal digits only.
    EXPECT_EQ(DddaTokenValue("0x10"), 0.0f);
    EXPECT_EQ(DddaTokenValue("inf"), 0.0f);
    EXPECT_EQ(DddaTokenValue("nan"), 0.0f);
    EXPECT_EQ(DddaTokenValue("1d5"), 1.0f);
}

// A plain cast of NaN or of a number outside the int32 range is undefined in C++, so those cases
// get a fixed result. As a count or index it is negative.
TEST(TruncateNumber, TowardZeroOrTheLowestInt) {
    EXPECT_EQ(TruncateDddaNumber(2.9f), 2);
    EXPECT_EQ(TruncateDddaNumber(-0.5f), 0);
    EXPECT_EQ(TruncateDddaNumber(-3.0f), -3);
    EXPECT_EQ(TruncateDddaNumber(3e9f), INT32_MIN);
    EXPECT_EQ(TruncateDddaNumber(-3e9f), INT32_MIN);
    EXPECT_EQ(TruncateDddaNumber(NAN), INT32_MIN);
    // The value passes through float32 first, so a whole number above 2^24 can change before it is
    // truncated.
    EXPECT_EQ(TruncateDddaNumber(DddaTokenValue("16777217")), 16777216);
}

} // namespace
