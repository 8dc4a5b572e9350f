// The decoders on files they write themselves: every PNG kind with the key
// rules, the BMP variants, JPEG, and damaged or oversized headers. Each
// case runs from a disk file and from a memory block.
#include "image_test_support.h"
#include "images/image_decoders.h"
#include "images/png_glue.h"
#include "platform/memory.h"

#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <functional>

namespace {
// Keys pack red in the low byte, green above it and blue above that, so 0x8000FF reads as FF, 00,
// 80. Writing it in the usual RRGGBB order would swap red and blue.
constexpr int32_t Key = 0x8000FF; // red 255, green 0, blue 128
const Rgba KeyRgb = {255, 0, 128, 255};
// A keyed pixel loses its colour as well as its alpha; the comparisons cover all four channels, so
// clearing the alpha alone would fail.
const Rgba Clear = {0, 0, 0, 0};

// Disk passes the decoder the path of a written file; Memory passes the name of a registered
// block. The decoder takes both through the same string parameter.
enum class Source { Disk, Memory };

// One row of a decoder table. Make is a function, so the file bytes are built inside the running
// test and not with the table. For refused rows the alpha flag, the size and the pixels are never
// compared, so they stay zero or empty.
struct DecodeCase {
    const char* Name;
    std::function<std::vector<uint8_t>()> Make;
    int32_t Key;
    bool Accepted;
    uint8_t HasOwnAlpha;
    int Width, Height;
    std::vector<Rgba> Expected; // every pixel, top row first
};

using Decoder = bool (*)(RgbaImage&, const char*, int32_t);

// Shared base of the decoder tests. Decode runs one decoder on one source, and Check compares the
// outcome with a table row.
class DecodeTest : public TempFolderTest {
  protected:
    // Decodes bytes from the chosen source; checks the empty-on-failure rule.
    bool Decode(Decoder decoder, const std::vector<uint8_t>& bytes, int32_t key, Source source,
                RgbaImage& image) {
        bool ok;
        if (source == Source::Disk) {
            // The string from WriteFile lives until the end of this statement, so its c_str()
            // stays valid for the whole decoder call.
            ok = decoder(image, WriteFile("image", bytes).c_str(), key);
        } else {
            // The block ends with this branch, so the caller looks at the image after its input is
            // gone; the pixels have to be the image's own.
            RegisteredBlock file(bytes);
            ok = decoder(image, file.Name(), key);
        }
        if (!ok) {
            EXPECT_TRUE(IsEmptyImage(image));
        }
        return ok;
    }

    // Returns void because the ASSERT macros leave the function with a plain return. A failed
    // check here therefore ends Check but not the test that called it.
    void Check(Decoder decoder, const DecodeCase& c, Source source) {
        RgbaImage image;
        std::vector<uint8_t> bytes = c.Make();
        // If an encoder produced nothing, every refusal row would pass for the wrong reason, so
        // empty input is a failure.
        ASSERT_FALSE(bytes.empty());
        bool ok = Decode(decoder, bytes, c.Key, source, image);
        ASSERT_EQ(ok, c.Accepted);
        if (!ok)
            return;
        EXPECT_EQ(image.HasOwnAlpha, c.HasOwnAlpha);
        // The size must be asserted, not just expected: the loop below indexes both the image and
        // Expected by the row's width and height.
        ASSERT_EQ(image.Width, c.Width);
        ASSERT_EQ(image.Height, c.Height);
        // Four bytes per pixel whatever the file stored, so a 3 x 2 image needs at least 24.
        EXPECT_GE(image.Capacity, c.Width * c.Height * 4);
        // Expected is one flat list: in a 3-wide image, pixel (1, 1) is entry 1 * 3 + 1 = 4.
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                EXPECT_EQ(PixelOf(image, x, y), c.Expected[size_t(y * c.Width + x)])
                    << "pixel " << x << "," << y;
    }
};

// The rows hold samples as PNG stores them: packed bits below 8-bit depth, and two bytes with the
// high one first at 16-bit depth.
PngSpec Png(int w, int h, int colorType, int depth, std::vector<uint8_t> rows) {
    PngSpec s;
    s.Width = w, s.Height = h, s.ColorType = colorType, s.BitDepth = depth;
    s.Rows = std::move(rows);
    return s;
}

// 3 x 2 test pixels: the key colour, black, a grey, white, and two colours.
const std::vector<Rgba> TestRgb = {KeyRgb,
                                   {0, 0, 0, 255},
                                   {100, 100, 100, 255},
                                   {255, 255, 255, 255},
                                   {255, 0, 127, 255},
                                   {10, 200, 30, 255}};

// The match is exact. Of the six test pixels only the first is cleared; (255, 0, 127) is one step
// off in blue and must survive. The argument is a copy, so TestRgb itself stays as it is.
std::vector<Rgba> Keyed(std::vector<Rgba> pixels) {
    for (Rgba& p : pixels)
        if (p[0] == 255 && p[1] == 0 && p[2] == 128)
            p = Clear;
    return pixels;
}

// Serves as the plain table case, as the undamaged base of the damage tests, and as a non-BMP,
// non-JPEG input for the other decoders.
std::vector<uint8_t> RgbPng() {
    return EncodePng(Png(3, 2, PNG_COLOR_TYPE_RGB, 8, Samples(TestRgb, 3)));
}

// Pixel i uses palette entry i, so the decoded picture equals TestRgb. A PNG transparency list may
// be shorter than the palette, which the three-entry list exercises.
std::vector<uint8_t> PalettePng(bool withAlpha) {
    PngSpec s = Png(3, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3, 4, 5});
    for (const Rgba& p : TestRgb)
        s.Palette.push_back({uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2])});
    if (withAlpha)
        s.PaletteAlpha = {255, 0, 77}; // entries 3 to 5 stay opaque
    return EncodePng(s);
}

// The rule behind the table: the key applies to RGB and to palettes without transparency. Grey
// images and those that bring their own alpha ignore it, and HasOwnAlpha tells the two outcomes
// apart.
std::vector<DecodeCase> PngCases() {
    // The key colour appears with alpha 77, 0 and 255. None of them may be cleared; even the fully
    // transparent one keeps its red and blue.
    std::vector<Rgba> rgba = {{255, 0, 128, 77},  {255, 0, 128, 0}, {1, 2, 3, 4},
                              {255, 0, 128, 255}, {0, 0, 0, 0},     {9, 8, 7, 255}};
    std::vector<Rgba> greys = {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}};
    std::vector<Rgba> paletteAlpha = TestRgb;
    paletteAlpha[0][3] = 255, paletteAlpha[1][3] = 0, paletteAlpha[2][3] = 77;
    // A key matches only as a whole value: -1 matches nothing, and neither does 0x018000FF,
    // although its low 24 bits are the key colour. In the 1-bit case, 0x40 is binary 01000000, so
    // the three pixels read 0, 1, 0 and expand to 0, 255, 0.
    return {
        {"RgbKeyed", RgbPng, Key, true, 0, 3, 2, Keyed(TestRgb)},
        {"RgbKeyOff", RgbPng, -1, true, 0, 3, 2, TestRgb},
        {"RgbKeyWithHighBits", RgbPng, Key | 0x01000000, true, 0, 3, 2, TestRgb},
        {"RgbBlackKey",
         RgbPng,
         0,
         true,
         0,
         3,
         2,
         {KeyRgb, Clear, TestRgb[2], TestRgb[3], TestRgb[4], TestRgb[5]}},
        {"RgbaKeepsKeyColour",
         [=] { return EncodePng(Png(3, 2, PNG_COLOR_TYPE_RGBA, 8, Samples(rgba, 4))); }, Key, true,
         1, 3, 2, rgba},
        {"GreyNotKeyed",
         [] {
             // Key 0 is black and the first pixel is black, yet it stays opaque: this is what
             // shows that grey is not keyed.
             return EncodePng(Png(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}));
         },
         0, true, 0, 3, 1, greys},
        {"Grey1BitExpanded",
         [] { return EncodePng(Png(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40})); },
         0,
         true,
         0,
         3,
         1,
         {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"Grey16BitStripped",
         [] {
             // Only the high byte of each sample is kept: 0x80FF becomes 0x80, which is 128.
             return EncodePng(Png(3, 1, PNG_COLOR_TYPE_GRAY, 16, {0, 0, 0x80, 0xFF, 0xFF, 0xFF}));
         },
         0, true, 0, 3, 1, greys},
        {"PaletteKeyed", [] { return PalettePng(false); }, Key, true, 0, 3, 2, Keyed(TestRgb)},
        {"PaletteWithTransparencyNotKeyed", [] { return PalettePng(true); }, Key, true, 1, 3, 2,
         paletteAlpha},
        {"Rgb16BitStrippedThenKeyed",
         [] {
             // Dropping the low byte turns red 0xFF12 into 255, so the first pixel matches the
             // key. Scaling with rounding would give 254 and miss it. The second pixel keeps its
             // high bytes 1, 3 and 5.
             return EncodePng(Png(2, 1, PNG_COLOR_TYPE_RGB, 16,
                                  {0xFF, 0x12, 0x00, 0x34, 0x80, 0xFF, 1, 2, 3, 4, 5, 6}));
         },
         Key,
         true,
         0,
         2,
         1,
         {Clear, {1, 3, 5, 255}}},
        {"RgbWithTransparentColourBecomesRgba",
         [] {
             // The file's transparent colour is that of the last pixel, which gets alpha 0 but
             // keeps its colour. Having alpha also switches the key off, so the first pixel stays
             // although Key is passed.
             PngSpec s = Png(3, 2, PNG_COLOR_TYPE_RGB, 8, Samples(TestRgb, 3));
             s.HasTransparentColor = true;
             s.TransparentColor[0] = 10, s.TransparentColor[1] = 200, s.TransparentColor[2] = 30;
             return EncodePng(s);
         },
         Key,
         true,
         1,
         3,
         2,
         {KeyRgb, TestRgb[1], TestRgb[2], TestRgb[3], TestRgb[4], {10, 200, 30, 0}}},
        {"RgbInterlaced",
         [] {
             // Interlaced rows arrive in several passes that must be merged; the result has to
             // equal that of the plain file.
             PngSpec s = Png(3, 2, PNG_COLOR_TYPE_RGB, 8, Samples(TestRgb, 3));
             s.Interlaced = true;
             return EncodePng(s);
         },
         Key, true, 0, 3, 2, Keyed(TestRgb)},
        {"GreyAlphaRefused",
         [] {
             return EncodePng(Png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {1, 2, 3, 4}));
         },
         0,
         false,
         0,
         0,
         0,
         {}},
        {"GreyTransparencyRefused",
         [] {
             // Grey with a transparent colour is refused just like grey with a stored alpha
             // channel.
             PngSpec s = Png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {1, 2});
             s.HasTransparentColor = true;
             return EncodePng(s);
         },
         0,
         false,
         0,
         0,
         0,
         {}},
        {"BmpIsNotPng", [] { return EncodeBmp({}); }, 0, false, 0, 0, 0, {}},
    };
}

// Each table row runs twice, once per source, as a test of its own.
class PngDecodeTest : public DecodeTest,
                      public ::testing::WithParamInterface<std::tuple<DecodeCase, Source>> {};

TEST_P(PngDecodeTest, DecodesWithTheKeyRules) {
    Check(ReadPngImage, std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// GoogleTest wants unique parameter names made of letters, digits and underscores. Case names must
// keep to that, and the suffix separates the two sources of a row.
std::string CaseName(const DecodeCase& c, Source s) {
    return std::string(c.Name) + (s == Source::Disk ? "_Disk" : "_Memory");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngDecodeTest,
                         ::testing::Combine(::testing::ValuesIn(PngCases()),
                                            ::testing::Values(Source::Disk, Source::Memory)),
                         [](const auto& info) {
                             return CaseName(std::get<0>(info.param), std::get<1>(info.param));
                         });

// PNG chunks rebuilt with a valid CRC, so that libpng reads a header we choose.
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG integers put the high byte first: 16384 is written as 00 00 40 00.
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}
// The length field counts the data alone, while the CRC covers type and data but not the length.
// That is why start is taken after the length has been written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}
// Callers use this for headers whose claimed size does or does not fit the amount of IDAT data;
// the pixels are not meant to decode.
std::vector<uint8_t> PngWithHeader(uint32_t width, uint32_t height, uint8_t colorType,
                                   size_t idatBytes) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, width), PutBe32(ihdr, height);
    // After the two sizes come bit depth 8, the colour type, then compression, filter and
    // interlace methods, all 0.
    ihdr.insert(ihdr.end(), {8, colorType, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr);
    // A stored (uncompressed) deflate stream of zero bytes, padded.
    std::vector<uint8_t> idat(idatBytes, 0);
    PutChunk(out, "IDAT", idat);
    PutChunk(out, "IEND", {});
    return out;
}

class PngDamageTest : public DecodeTest {};

TEST_F(PngDamageTest, DamagedFilesAreRefusedAndLeaveTheImageEmpty) {
    std::vector<uint8_t> good = RgbPng();
    // The closing IEND chunk takes 12 bytes, so cutting 20 also damages the chunk before it.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 20);
    std::vector<uint8_t> badCrc = good;
    // The signature fills bytes 0 to 7, the IHDR data 16 to 28 and its CRC 29 to 32. Byte 30
    // therefore breaks the CRC while width and height stay plausible.
    badCrc[30] ^= 0xFF; // inside the IHDR chunk
    std::vector<uint8_t> notPng = good;
    notPng[2] = 'X';
    for (auto* bytes : {&truncated, &badCrc, &notPng}) {
        for (Source s : {Source::Disk, Source::Memory}) {
            RgbaImage image;
            EXPECT_FALSE(Decode(ReadPngImage, *bytes, Key, s, image));
        }
    }
    RgbaImage image;
    EXPECT_FALSE(ReadPngImage(image, (Folder + "missing.png").c_str(), Key));
    EXPECT_FALSE(ReadPngImage(image, "", Key));
    EXPECT_TRUE(IsEmptyImage(image));
}

TEST_F(PngDamageTest, HeadersAreHeldToTheLimitsAndToWhatTheInputCanHold) {
    PngFileInfo info;
    // Small and justified: the header opens (the data itself is then damaged).
    RegisteredBlock small(PngWithHeader(64, 64, PNG_COLOR_TYPE_RGB, 64));
    EXPECT_TRUE(OpenPngFile(small.Name(), &info));
    EXPECT_EQ(info.Width, 64);
    EXPECT_EQ(info.RowBytes, 64 * 3);
    // A successful open leaves the reader open until this call.
    EndPngRead();
    // 16384 x 16384 RGBA in a few hundred bytes: deflate cannot make that much.
    RegisteredBlock huge(PngWithHeader(16384, 16384, PNG_COLOR_TYPE_RGBA, 100));
    // The header claims 2^30 bytes of pixels. Deflate expands at most about 1032 to 1, so 100
    // bytes could yield only about 100 KB.
    EXPECT_FALSE(OpenPngFile(huge.Name(), &info));
    // Beyond the side limit.
    RegisteredBlock wide(PngWithHeader(16385, 1, PNG_COLOR_TYPE_GRAY, 1000));
    // 1000 bytes of data could well expand to this single row, so the side limit alone must turn
    // it away.
    EXPECT_FALSE(OpenPngFile(wide.Name(), &info));
    RgbaImage image;
    EXPECT_FALSE(ReadPngImage(image, huge.Name(), Key));
    EXPECT_TRUE(IsEmptyImage(image));
}

TEST_F(PngDamageTest, ABufferThatCannotBeHadIsRefused) {
    std::vector<uint8_t> bytes =
        EncodePng(Png(64, 64, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(64 * 64 * 3, 7)));
    // The limit is global and must be put back for later tests. The checks up to that point are
    // EXPECTs, so a failure does not skip the restore.
    std::size_t keep = AllocationLimitBytes;
    // 12287, one byte less than the 64 x 64 x 3 samples need.
    AllocationLimitBytes = 64 * 64 * 3 - 1;
    RgbaImage image;
    EXPECT_FALSE(Decode(ReadPngImage, bytes, Key, Source::Memory, image));
    AllocationLimitBytes = keep;
    // The same bytes decode once the limit is back, so the refusal above came from the limit and
    // not from the file.
    EXPECT_TRUE(Decode(ReadPngImage, bytes, Key, Source::Memory, image));
}

// The reader is shared state: ReadPngRows and EndPngRead take no handle and act on whatever was
// opened last.
TEST_F(PngDamageTest, OpeningReleasesAReaderLeftOpen) {
    RegisteredBlock first(RgbPng());
    RegisteredBlock second(PalettePng(true));
    PngFileInfo info;
    ASSERT_TRUE(OpenPngFile(first.Name(), &info));
    ASSERT_TRUE(OpenPngFile(second.Name(), &info)); // the first is released
    // The second file's palette has transparency, so its pixels expand to RGBA; the first file
    // would have given 3 channels.
    EXPECT_EQ(info.Channels, 4);
    std::vector<uint8_t> buffer(size_t(info.RowBytes * info.Height));
    std::vector<uint8_t*> rows(size_t(info.Height));
    // ReadPngRows also fills the row table, which goes in as null pointers; rows[1] must then lie
    // one RowBytes into the buffer.
    ASSERT_TRUE(ReadPngRows(buffer.data(), rows.data()));
    EXPECT_EQ(rows[1], buffer.data() + info.RowBytes);
    EXPECT_EQ(buffer[4 + 3], 0); // palette entry 1 has alpha 0
    EndPngRead();
    EndPngRead(); // nothing open: nothing happens
}

// ---- BMP

BmpSpec Bmp(int w, int h, int bpp, std::vector<uint8_t> pixels) {
    // Pixels holds one index per pixel for palette images, even at 4 and 1 bits, and three samples
    // per pixel otherwise.
    BmpSpec s;
    s.Width = w, s.Height = h, s.BitsPerPixel = bpp;
    s.Pixels = std::move(pixels);
    return s;
}

// The header size picks the BMP flavour: 12 is the OS/2 core header, 40 the classic one, 108 is V4
// and 124 is V5.
BmpSpec IndexedBmp(int bpp, int infoHeader = 40) {
    // 3 x 2 pixels with palette entries 0..5 of the test colours (1-bit: 0, 1).
    BmpSpec s = Bmp(3, 2, bpp, {0, 1, 2, 3, 4, 5});
    // One bit can only name entries 0 and 1; twoColours in BmpCases lists the same pattern.
    if (bpp == 1)
        s.Pixels = {0, 1, 0, 1, 1, 0};
    for (int i = 0; i < (bpp == 1 ? 2 : 6); ++i)
        s.Palette.push_back({uint8_t(TestRgb[size_t(i)][0]), uint8_t(TestRgb[size_t(i)][1]),
                             uint8_t(TestRgb[size_t(i)][2])});
    s.InfoHeaderBytes = infoHeader;
    return s;
}

// Accepted BMPs report HasOwnAlpha 1 even with the key off, unlike keyed RGB PNGs. The expected
// pixels run top row first for both row orders.
std::vector<DecodeCase> BmpCases() {
    auto rgb = [](int bpp, bool topDown, int header, bool fields) {
        // The flags are captured by copy because the returned function runs long after this call
        // has ended.
        return [=] {
            BmpSpec s = Bmp(3, 2, bpp, Samples(TestRgb, 3));
            s.TopDown = topDown;
            s.InfoHeaderBytes = header;
            s.BitFields = fields;
            // Red sits in the lowest byte and blue in the highest, unlike the default layout with
            // blue lowest. A decoder that ignored the masks would get the colours wrong.
            if (fields)
                s.Masks[0] = 0xFF, s.Masks[1] = 0xFF00, s.Masks[2] = 0xFF000000u;
            return EncodeBmp(s);
        };
    };
    std::vector<Rgba> twoColours = {TestRgb[0], TestRgb[1], TestRgb[0],
                                    TestRgb[1], TestRgb[1], TestRgb[0]};
    auto bytes = [](BmpSpec s) { return [s] { return EncodeBmp(s); }; };
    // Same pixels and palette as the accepted 8-bit case, so only the compression field can cause
    // the refusal.
    BmpSpec rle = Bmp(3, 2, 8, {0, 1, 2, 3, 4, 5});
    rle.Compression = 1;
    rle.Palette = IndexedBmp(8).Palette;
    BmpSpec oddMasks = Bmp(3, 2, 32, Samples(TestRgb, 3));
    oddMasks.BitFields = true;
    // A ten-bit mask over bits 20 to 29, which does not line up with one whole byte.
    oddMasks.Masks[0] = 0x3FF00000;
    // An index past the palette does not refuse the file: that pixel becomes opaque black and the
    // rest decode as usual.
    BmpSpec shortPalette = IndexedBmp(8);
    shortPalette.Pixels[5] = 200; // beyond the 6 listed entries
    std::vector<Rgba> black5 = Keyed(TestRgb);
    black5[5] = {0, 0, 0, 255};
    return {
        {"Rgb24BottomUp", rgb(24, false, 40, false), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Rgb24TopDown", rgb(24, true, 40, false), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Rgb24KeyOff", rgb(24, false, 40, false), -1, true, 1, 3, 2, TestRgb},
        {"Rgb32", rgb(32, false, 40, false), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Rgb32BitFieldsV5", rgb(32, true, 124, true), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Rgb32BitFieldsV3", rgb(32, false, 40, true), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Indexed8", bytes(IndexedBmp(8)), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Indexed8Os2", bytes(IndexedBmp(8, 12)), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Indexed4V4", bytes(IndexedBmp(4, 108)), Key, true, 1, 3, 2, Keyed(TestRgb)},
        {"Indexed1", bytes(IndexedBmp(1)), -1, true, 1, 3, 2, twoColours},
        {"IndexBeyondPaletteIsBlack", bytes(shortPalette), Key, true, 1, 3, 2, black5},
        {"Rgb16Refused", rgb(16, false, 40, false), Key, false, 0, 0, 0, {}},
        {"Rle8Refused", bytes(rle), Key, false, 0, 0, 0, {}},
        {"PartialByteMasksRefused", bytes(oddMasks), Key, false, 0, 0, 0, {}},
        {"PngIsNotBmp", RgbPng, Key, false, 0, 0, 0, {}},
        {"JpegIsNotBmp",
         [] { return EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 9)); },
         Key,
         false,
         0,
         0,
         0,
         {}},
    };
}

class BmpDecodeTest : public DecodeTest,
                      public ::testing::WithParamInterface<std::tuple<DecodeCase, Source>> {};

TEST_P(BmpDecodeTest, DecodesOpaqueWithTheKey) {
    Check(ReadBmpImage, std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpDecodeTest,
                         ::testing::Combine(::testing::ValuesIn(BmpCases()),
                                            ::testing::Values(Source::Disk, Source::Memory)),
                         [](const auto& info) {
                             return CaseName(std::get<0>(info.param), std::get<1>(info.param));
                         });

class BmpDamageTest : public DecodeTest {};

TEST_F(BmpDamageTest, HeadersThatReachPastTheFileAreRefused) {
    std::vector<uint8_t> good = EncodeBmp(Bmp(3, 2, 24, Samples(TestRgb, 3)));
    // Each call patches a fresh copy, so every case has a single fault. Offset 10 holds the start
    // of the pixels, 14 the info header's size, 18 the width and 22 the height. memcpy is used
    // because these offsets are not multiples of 4.
    auto patch32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // A negative height means top-down rows, and INT32_MIN has no positive counterpart in 32 bits,
    // so it cannot simply be negated. The last entry ends inside the width field.
    std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(good.begin(), good.end() - 1), // last row short
        patch32(10, uint32_t(good.size())),                 // pixels start at the end
        patch32(10, 20),                                    // pixels inside the header
        patch32(18, 1000),                                  // wider than the file holds
        patch32(18, 0),                                     // no columns
        patch32(22, 0),                                     // no rows
        patch32(22, 0x80000000u),                           // height INT32_MIN
        patch32(18, 16385),                                 // beyond the side limit
        patch32(14, 64),                                    // OS/2 2.x header: not read
        std::vector<uint8_t>(good.begin(), good.begin() + 20),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        for (Source s : {Source::Disk, Source::Memory}) {
            RgbaImage image;
            EXPECT_FALSE(Decode(ReadBmpImage, damaged[i], Key, s, image)) << "case " << i;
        }
    }
}

// ---- JPEG

class JpegDecodeTest : public DecodeTest, public ::testing::WithParamInterface<Source> {
  protected:
    // ReadJpegImage takes no key, so a lambda without captures adapts it to the Decoder pointer
    // type. JPEG thus goes through the same source handling and empty-on-failure check.
    bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbaImage& image) {
        return Decode([](RgbaImage& i, const char* n, int32_t) { return ReadJpegImage(i, n); },
                      bytes, 0, GetParam(), image);
    }
};

// JPEG is lossy, so each channel may be off by the tolerance instead of having to match exactly.
void ExpectNear(const Rgba& got, const Rgba& want, int tolerance) {
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c;
}

TEST_P(JpegDecodeTest, GreyRgbAndFourChannels) {
    RgbaImage grey;
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(16, 8, 1, std::vector<uint8_t>(128, 90)), grey));
    EXPECT_EQ(grey.HasOwnAlpha, 0);
    EXPECT_EQ(grey.Width, 16);
    EXPECT_EQ(grey.Height, 8);
    ExpectNear(PixelOf(grey, 15, 7), {90, 90, 90, 255}, 1);

    // The key colour has no meaning for JPEG: it decodes as it is.
    RgbaImage rgb;
    std::vector<uint8_t> keyColour;
    for (int i = 0; i < 16 * 16; ++i)
        keyColour.insert(keyColour.end(), {255, 0, 128});
    // Quality 100 keeps the loss within the tolerance of 3, so a changed pixel would point to
    // keying.
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(16, 16, 3, keyColour, 100), rgb));
    EXPECT_EQ(rgb.HasOwnAlpha, 0);
    ExpectNear(PixelOf(rgb, 3, 3), KeyRgb, 3);

    RgbaImage four;
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 8 * 8; ++i)
        cmyk.insert(cmyk.end(), {10, 200, 30, 120});
    // The four stored samples come out directly as red, green, blue and alpha; no conversion from
    // CMYK takes place.
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(8, 8, 4, cmyk, 100), four));
    EXPECT_EQ(four.HasOwnAlpha, 1);
    ExpectNear(PixelOf(four, 7, 7), {10, 200, 30, 120}, 3);
}

TEST_P(JpegDecodeTest, ProgressiveRowsComeTopFirst) {
    std::vector<uint8_t> samples;
    // The upper 16 rows are dark and the lower 16 bright. The edge falls on an 8 x 8 block
    // boundary, so the sampled rows 2 and 29 stay flat, and a flipped image would swap them.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            samples.push_back(y < 16 ? 20 : 230);
    RgbaImage image;
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(16, 32, 1, samples, 100, true), image));
    ExpectNear(PixelOf(image, 8, 2), {20, 20, 20, 255}, 2);
    ExpectNear(PixelOf(image, 8, 29), {230, 230, 230, 255}, 2);
}

TEST_P(JpegDecodeTest, DamagedOrOversizedFilesAreRefused) {
    std::vector<uint8_t> good = EncodeJpeg(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 50));
    std::vector<uint8_t> progressive =
        EncodeJpeg(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 50), 90, true);
    // The frame header's height and width follow its marker FF C0 / FF C2.
    auto resized = [](std::vector<uint8_t> b, uint8_t marker, uint16_t w, uint16_t h) {
        // The bound keeps b[i + 8], the last byte written, inside the file.
        for (size_t i = 0; i + 9 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == marker) {
                // Marker, two length bytes and one precision byte come first, so height is at
                // offsets 5 and 6 and width at 7 and 8, high byte first: 16000 is 3E 80.
                b[i + 5] = uint8_t(h >> 8), b[i + 6] = uint8_t(h);
                b[i + 7] = uint8_t(w >> 8), b[i + 8] = uint8_t(w);
                break;
            }
        return b;
    };
    // The first two entries are cut short: a partial picture must count as a failure, not as an
    // image with some rows filled in.
    std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
        std::vector<uint8_t>(progressive.begin(), progressive.end() - 40),
        resized(good, 0xC0, 16000, 16000), // more pixels than the bytes can carry
        resized(progressive, 0xC2, 16000, 16000),
        std::vector<uint8_t>(good.begin(), good.begin() + 2),
        RgbPng(),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        RgbaImage image;
        // The time limit is part of the check: a file claiming 256 million pixels has to be
        // refused before the decoder works through them.
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(DecodeJpeg(damaged[i], image)) << "case " << i;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, JpegDecodeTest, ::testing::Values(Source::Disk, Source::Memory),
                         [](const auto& info) {
                             return info.param == Source::Disk ? "Disk" : "Memory";
                         });

// ---- The image record

TEST(RgbaImageTest, ResizeReusesALargeEnoughBlockAndZeroesIt) {
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 4, 4));
    EXPECT_EQ(image.Capacity, 64);
    EXPECT_EQ(image.HasOwnAlpha, 1);
    image.HasOwnAlpha = 0;
    // A visible pattern over the whole block, to show afterwards which bytes the next resize
    // clears.
    std::memset(image.Pixels, 0xAB, 64);
    uint8_t* block = image.Pixels;
    // 2 x 3 x 4 = 24 bytes fit the 64-byte block, so it is reused and Capacity goes on giving the
    // block's size, not the image's.
    ASSERT_TRUE(ResizeRgbaImage(image, 2, 3));
    EXPECT_EQ(image.Pixels, block);
    EXPECT_EQ(image.Capacity, 64);
    EXPECT_EQ(image.HasOwnAlpha, 0); // kept when the block serves
    EXPECT_EQ(image.Width, 2);
    EXPECT_EQ(image.Height, 3);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(image.Pixels[i], 0);
    EXPECT_EQ(image.Pixels[24], 0xAB); // beyond n: untouched
    // 5 x 5 x 4 = 100 bytes exceed 64, so a new block is needed and the alpha flag returns to 1.
    ASSERT_TRUE(ResizeRgbaImage(image, 5, 5));
    EXPECT_EQ(image.Capacity, 100);
    EXPECT_EQ(image.HasOwnAlpha, 1); // a new block
    ReleaseRgbaImage(image);
    EXPECT_TRUE(IsEmptyImage(image));
}

TEST(RgbaImageTest, SizesBeyondInt32AreRefused) {
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 2, 2));
    // One more than INT32_MAX. The refusal also drops the 2 x 2 image held before, so a caller
    // cannot go on using the old pixels.
    EXPECT_FALSE(ResizeRgbaImage(image, 32768, 16384)); // 2^31 bytes
    EXPECT_TRUE(IsEmptyImage(image));
    EXPECT_FALSE(ResizeRgbaImage(image, -1, 4));
    // The limit is inclusive: 16384 on both sides passes, one more on either is too large, and a
    // zero side is no image.
    EXPECT_TRUE(IsAcceptableImageSize(16384, 16384));
    EXPECT_FALSE(IsAcceptableImageSize(16384, 16385));
    EXPECT_FALSE(IsAcceptableImageSize(0, 1));
}
} // namespace
