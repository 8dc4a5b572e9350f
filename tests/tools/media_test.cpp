// The default media set as the build makes it: every file is in SKERRY.db
// exactly as the loose copy; the font images, measured by the system's own
// font measuring, follow the convention and fit the viewer's texts where the
// panel puts them; the terrain read from the pack with the system's own
// reader is the 300 x 300 grid whose texture coordinates pick, for every
// corner, the clearance-ramp row of its height.
#include "images/context_2d.h"
#include "images/fonts.h"
#include "images/image_decoders.h"
#include "images/rgba_image.h"
#include "objects/ddd_reader.h"
#include "objects/mesh_types.h"
#include "objects/triangulation.h"
#include "packs/media_pack.h"
#include "platform/memory_file_name.h"
#include "support/temp_folder.h"
#include "viewer/main_routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const MediaFiles[] = {
    "smalfont.png",      "about.png",         "camera_32x32.png",  "arrow_l_32x32.png",
    "arrow_r_32x32.png", "arrow_u_32x32.png", "arrow_d_32x32.png", "clicked_down.png",
    "clicked_up.png",    "clicked_left.png",  "clicked_right.png", "texture2.png",
    "Swiss_300x300.ddd",
};

// A resolver on a copy of the built pack in the test's own folder.
class DefaultMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.Ok());
        std::vector<uint8_t> pack = ReadFileBytes(SKERRY_PACK_FILE);
        ASSERT_FALSE(pack.empty()) << SKERRY_PACK_FILE;
        Folder.Write("SKERRY.db", pack);
        std::strcpy(Resolver.PackName, Folder.File("SKERRY.db").c_str());
    }
    void TearDown() override { ResolveMediaFile(&Resolver, "", Result, 1); }

    // The entry's bytes, resolved from the pack in memory mode.
    std::vector<uint8_t> Entry(const char* name) {
        if (ResolveMediaFile(&Resolver, name, Result, 1) != 1)
            return {};
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!LookupMemoryFileName(Result, &data, &size))
            return {};
        return std::vector<uint8_t>(data, data + size);
    }

    TestTempFolder Folder;
    MediaPackResolver Resolver;
    char Result[PackNameCapacity] = {};
};

TEST_F(DefaultMedia, PackHoldsEveryLooseFileUnchanged) {
    for (const char* name : MediaFiles) {
        std::vector<uint8_t> loose = ReadFileBytes(std::string(SKERRY_MEDIA_DIR) + "/" + name);
        ASSERT_FALSE(loose.empty()) << name;
        EXPECT_EQ(Entry(name), loose) << name;
    }
}

// The width of a text laid out proportionally with the measured glyphs.
int ProportionalWidth(const FontSlot& font, const char* text) {
    int width = 0;
    for (const char* c = text; *c; ++c)
        width += font.Glyphs[static_cast<uint8_t>(*c)].Advance;
    return width;
}

struct MeasuredFont {
    int Width = 0, Height = 0;
    FontSlot Glyphs;
};

MeasuredFont MeasureFont(const std::vector<uint8_t>& png, const std::string& path) {
    MeasuredFont font;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    RgbaImage image;
    EXPECT_TRUE(ReadPngImage(image, path.c_str(), DefaultFontColorKey)) << path;
    EXPECT_EQ(image.HasOwnAlpha, 1) << "font images bring their own alpha";
    EXPECT_TRUE(MeasureFontGlyphs(image, font.Glyphs));
    font.Width = image.Width;
    font.Height = image.Height;
    ReleaseRgbaImage(image);
    return font;
}

TEST_F(DefaultMedia, FontsFitTheViewersTexts) {
    MeasuredFont small = MeasureFont(Entry("smalfont.png"), Folder.File("smalfont.png"));
    MeasuredFont labels = MeasureFont(Entry("about.png"), Folder.File("about.png"));
    for (const MeasuredFont* f : {&small, &labels}) {
        // 128 glyphs in 16 x 8 whole cells.
        EXPECT_GE(f->Width, f->Height);
        EXPECT_EQ(f->Width % 16, 0);
        EXPECT_EQ(f->Height % 8, 0);
        for (int code = 33; code < 127; ++code)
            EXPECT_NE(f->Glyphs.Glyphs[code].U0, f->Glyphs.Glyphs[code].U1) << "no ink: " << code;
    }
    // Fixed pitch: the statistics rows are 25 pixels apart and their longest
    // texts end before the next column (x 210) and the panel line (x 532).
    int cellWidth = small.Width / 16, cellHeight = small.Height / 8;
    EXPECT_LE(cellHeight, 25);
    EXPECT_LE(10 + cellWidth * int(std::strlen("Faces: 1234567")), 210);
    EXPECT_LE(210 + cellWidth * int(std::strlen("Camera @ :    -2147483648 m")), 532);
    EXPECT_LE(600 + cellWidth * int(std::strlen("8900 m")), 680);
    // Proportional, from where each text starts.
    EXPECT_LE(270 + ProportionalWidth(small.Glyphs, "Loading elevation data..."), 530);
    EXPECT_LE(545 + ProportionalWidth(labels.Glyphs, "Altitude"), 600);
    EXPECT_LE(43 + ProportionalWidth(labels.Glyphs, HelpLineText), 800);
    EXPECT_LE(80 + ProportionalWidth(labels.Glyphs, CreditLineText), 800);
    EXPECT_LE(labels.Height / 8, 480 - 465 + 1) << "the credit line at y 465 fits the screen";
}

// Ramp row r stands for (r x 9500 / 1024 - 512) m up to the next row; row 0
// is the top image row, at v = 1.
int RampRowOfHeight(double metres) {
    return int(std::floor((metres + 512.0) / 9500.0 * 1024.0));
}
int RampRowOfV(double v) {
    return int(std::floor((1.0 - v) * 1024.0));
}

TEST_F(DefaultMedia, TerrainCornersPickTheRampRowOfTheirHeight) {
    ASSERT_EQ(ResolveMediaFile(&Resolver, "Swiss_300x300.ddd", Result, 1), 1);
    MeshObjectX terrain;
    ASSERT_TRUE(ReadObjectFile(terrain, Result));
    ASSERT_TRUE(BuildSurfaceTriangles(terrain));
    ASSERT_EQ(terrain.Frames.Count, 1);
    const GrowArray<MeshVertex>& corners = terrain.Frames[0].Triangles;
    EXPECT_EQ(corners.Count, 299 * 299 * 2 * 3); // two faces per grid cell
    EXPECT_EQ(terrain.HasColors, 0);             // white faces: the ramp alone colours them

    double highest = 0.0;
    int red = 0, yellow = 0, green = 0, wrongRow = 0;
    for (int32_t i = 0; i < corners.Count; ++i) {
        const MeshVertex& c = corners[i];
        double metres = double(c.Position[1]) * 1852.0;
        ASSERT_GE(metres, 0.0) << "water is clamped to 0 m";
        ASSERT_TRUE(c.Position[0] >= 0.0f && c.Position[0] <= 40.9f) << i;
        ASSERT_TRUE(c.Position[2] >= 0.0f && c.Position[2] <= 40.9f) << i;
        ASSERT_TRUE(c.TexCoord[1] > 0.0f && c.TexCoord[1] <= 1.0f) << i;
        highest = std::max(highest, metres);
        // Heights within a centimetre of a row edge may fall either side.
        int row = RampRowOfV(c.TexCoord[1]);
        if (row != RampRowOfHeight(metres) && row != RampRowOfHeight(metres + 0.01) &&
            row != RampRowOfHeight(metres - 0.01))
            ++wrongRow;
        // At the default altitude of 1930 m (ramp row 263).
        int b = RampRowOfHeight(1930.0);
        (row >= b ? red : row >= b - 32 ? yellow : green) += 1;
    }
    EXPECT_EQ(wrongRow, 0);
    EXPECT_NEAR(highest, 2205.0, 0.5); // the highest point of the data in the window
    EXPECT_GT(red, corners.Count / 100);
    EXPECT_GT(yellow, corners.Count / 100);
    EXPECT_GT(green, corners.Count / 2);
}

} // namespace
