// The set-up's sprites in a GL context: the 14 panel images take the free
// sprite ids from 65503 down in the order they are loaded and the
// clearance ramp the next; an image that fails leaves its id to the next.
#include "image_writers.h"
#include "images/context_2d.h"
#include "packs/pack_test_support.h"
#include "support/gl_test_context.h"
#include "viewer/main_routine.h"
#include "viewer/viewer_state.h"

#include <gtest/gtest.h>

namespace {

const char* const ImageFiles[] = {"camera_32x32.png",  "arrow_l_32x32.png", "arrow_r_32x32.png",
                                  "arrow_u_32x32.png", "arrow_d_32x32.png", "clicked_down.png",
                                  "clicked_up.png",    "clicked_left.png",  "clicked_right.png",
                                  "texture2.png"};

// The ids in the order the images are loaded.
std::vector<int32_t> PanelImageIds() {
    return {CameraSymbolImage,   ArrowLeftImage,   ArrowRightImage,   ArrowUpImage,
            AltUpImage,          ArrowDownImage,   AltDownImage,      PressedDownImage,
            AltPressedDownImage, PressedUpImage,   AltPressedUpImage, PressedLeftImage,
            PressedRightImage,   SpareTextureImage};
}

class PanelSprites : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        RequireGlContext();
        DestroyContext2D();
        ASSERT_TRUE(CreateContext2D());
    }
    void TearDown() override {
        DestroyContext2D();
        PackFixture::TearDown();
    }
    void WriteImages(const char* leaveOut = "") {
        std::vector<uint8_t> grey(32 * 32 * 3, 200);
        for (const char* name : ImageFiles)
            if (std::string(name) != leaveOut)
                Temp.Write(name, EncodePngPixels(32, 32, 3, grey));
    }
};

TEST_F(PanelSprites, TakeTheIdsFrom65503DownAndTheRampTheNext) {
    WriteImages();
    LoadPanelImages();
    MakeClearanceRampTarget();
    std::vector<int32_t> ids = PanelImageIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], 65503 - int32_t(i)) << "image " << i;
        EXPECT_EQ(Context2D->SpriteTable[ids[i]].Width, 32) << "image " << i;
    }
    EXPECT_EQ(ClearanceRampImage, 65489);
    EXPECT_EQ(Context2D->SpriteTable[65489].Width, 16);
    EXPECT_EQ(Context2D->SpriteTable[65489].Height, 1024);
}

TEST_F(PanelSprites, AMissingImageLeavesItsIdToTheNext) {
    WriteImages("arrow_r_32x32.png");
    LoadPanelImages();
    EXPECT_EQ(ArrowLeftImage, 65502);
    EXPECT_EQ(ArrowRightImage, 65501);
    EXPECT_EQ(ArrowUpImage, 65501) << "the next image is made in the free id";
    EXPECT_EQ(SpareTextureImage, 65491);
    EXPECT_EQ(Context2D->SpriteTable[65501].Width, 32);
}

} // namespace
