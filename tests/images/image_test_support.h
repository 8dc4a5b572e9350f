// Helpers of the image tests: a private temporary folder per test, image
// files written into it or registered as memory blocks, and pixel access.
#pragma once

#include "image_writers.h"
#include "images/rgba_image.h"
#include "support/registered_block.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A folder of its own (the temporary folder while the test runs), removed
// at the end.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Temp = std::make_unique<TestTempFolder>();
        ASSERT_TRUE(Temp->Ok());
        Folder = Temp->Path() + "/";
    }
    void TearDown() override { Temp.reset(); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = Folder + name;
        EXPECT_TRUE(WriteBytesToFile(path, bytes)) << path;
        return path;
    }

    std::unique_ptr<TestTempFolder> Temp;
    std::string Folder;
};

using Rgba = std::array<int, 4>;

inline Rgba PixelOf(const RgbaImage& image, int x, int y) {
    const uint8_t* p = PixelAt(image, x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline void SetPixel(RgbaImage& image, int x, int y, Rgba c) {
    uint8_t* p = PixelAt(image, x, y);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(c[size_t(i)]);
}

// 8-bit samples of a list of pixels, channels per pixel.
inline std::vector<uint8_t> Samples(const std::vector<Rgba>& pixels, int channels) {
    std::vector<uint8_t> out;
    for (const Rgba& p : pixels)
        for (int c = 0; c < channels; ++c)
            out.push_back(uint8_t(p[size_t(c)]));
    return out;
}

inline bool IsEmptyImage(const RgbaImage& image) {
    return image.Width == 0 && image.Height == 0 && image.Pixels == nullptr &&
           image.Capacity == 0 && image.HasOwnAlpha == 1;
}
