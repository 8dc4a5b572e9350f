// The frame clear and the 3D pass in a real GL context: clear colour,
// projection and camera placement of unlit lines, and the camera and point
// lights on a lit quad, read back from the framebuffer.
#include "platform/frame.h"
#include "platform/run_status.h"
#include "platform/scene3d.h"
#include "support/gl_test_context.h"

#include <GL/gl.h>
#include <array>
#include <cmath>

namespace {

std::array<int, 3> PixelAt(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// The line through a pixel edge lies in one of the two pixels beside it.
bool EitherPixel(int x0, int y0, int x1, int y1, std::array<int, 3> color) {
    return PixelAt(x0, y0) == color || PixelAt(x1, y1) == color;
}

// A unit quad in the plane z = 0 facing +Z, drawn under the pass's state.
void DrawFacingQuad(float size) {
    ApplyScene3DState();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-size, -size, 0);
    glVertex3f(size, -size, 0);
    glVertex3f(size, size, 0);
    glVertex3f(-size, size, 0);
    glEnd();
}

class Scene3D : public ::testing::Test {
  protected:
    void SetUp() override {
        RequireGlContext();
        SetFrameClearColor(0x000000);
    }
};

TEST_F(Scene3D, FrameIsClearedToTheClearColour) {
    SetFrameClearColor(0xE05050);
    EXPECT_EQ(PixelAt(10, 10), (std::array<int, 3>{0x50, 0x50, 0xE0}));
    PresentFrame();
    EXPECT_EQ(PixelAt(700, 400), (std::array<int, 3>{0x50, 0x50, 0xE0}));
}

TEST_F(Scene3D, LinesLandWhereTheProjectionPutsThem) {
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    RenderLine3D(-20, 0, 0, 20, 0, 0, 1.0, double(0x904030));
    RenderLine3D(0, -20, 0, 0, 20, 0, 1.0, double(0x00FF00));
    glFinish();
    // y = 0 at the centre row, x = 0 at the centre column.
    EXPECT_TRUE(EitherPixel(100, 239, 100, 240, {0x30, 0x40, 0x90}));
    EXPECT_TRUE(EitherPixel(399, 100, 400, 100, {0, 255, 0}));
    EXPECT_EQ(PixelAt(100, 250), (std::array<int, 3>{0, 0, 0}));

    // y = 1 at distance 10: 240 * f / 10 rows above the centre, f = 1 / tan(32.5 deg).
    SetFrameClearColor(0);
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    RenderLine3D(-20, 1, 0, 20, 1, 0, 1.0, double(0xFFFFFF));
    glFinish();
    double f = 1.0 / std::tan(32.5 * M_PI / 180.0);
    int row = int(std::floor(240.0 + 240.0 * f / 10.0));
    EXPECT_TRUE(PixelAt(50, row)[0] == 255 || PixelAt(50, row + 1)[0] == 255 ||
                PixelAt(50, row - 1)[0] == 255)
        << "row " << row;
    EXPECT_EQ(PixelAt(50, 240)[0], 0);
}

TEST_F(Scene3D, LinesAreUnlitUnderLights) {
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    ConfigureLight(1, 0x0000FF, 0, 0, -50, 0, 0, 0, 360);
    RenderLine3D(-20, 0, 0, 20, 0, 0, 3.0, double(0x00FF00));
    glFinish();
    EXPECT_TRUE(EitherPixel(100, 239, 100, 240, {0, 255, 0}));
}

TEST_F(Scene3D, CameraLightShinesFromTheEye) {
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    SetCameraLight(0, 0x0000FF);
    DrawFacingQuad(2);
    glFinish();
    std::array<int, 3> lit = PixelAt(400, 240);
    // Default material: ambient 0.2 * 0.2 plus diffuse 0.8 * N.L (1) in red.
    EXPECT_NEAR(lit[0], 214, 3);
    EXPECT_NEAR(lit[1], 10, 3);
    EXPECT_NEAR(lit[2], 10, 3);
}

TEST_F(Scene3D, PointLightBehindTheFaceLeavesOnlyAmbient) {
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    ConfigureLight(1, 0xFFFFFF, 0, 0, -50, 0, 0, 0, 360);
    DrawFacingQuad(2);
    glFinish();
    EXPECT_NEAR(PixelAt(400, 240)[0], 10, 3);

    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    ConfigureLight(1, 0xFFFFFF, 0, 0, 50, 0, 0, 0, 360);
    DrawFacingQuad(2);
    glFinish();
    EXPECT_NEAR(PixelAt(400, 240)[0], 214, 3);
}

TEST_F(Scene3D, BeginDrawing3DResetsLightsAndCulling) {
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    ConfigureLight(1, 0x0000FF, 0, 0, -50, 0, 0, 0, 360);
    SetFaceCulling(2); // front faces culled: the quad disappears
    DrawFacingQuad(2);
    glFinish();
    EXPECT_EQ(PixelAt(400, 240), (std::array<int, 3>{0, 0, 0}));

    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 0, 10, 0, 0, 0);
    DrawFacingQuad(2);
    glFinish();
    EXPECT_EQ(PixelAt(400, 240), (std::array<int, 3>{255, 255, 255})) << "no light, no culling";
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST(Scene3DState, LightOutsideTheTableIsRefused) {
    RunStatus.ErrorCode = 0;
    ConfigureLight(8, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 360);
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    RunStatus.ErrorCode = 0;
    SetCameraLight(-1, 0xFFFFFF);
    EXPECT_EQ(RunStatus.ErrorCode, 7);
}

TEST(Scene3DState, LookAtPutsTheTargetOnTheAxis) {
    double eye[3] = {3, 4, 5}, target[3] = {-1, 0.5, 2}, m[16];
    LookAtMatrix(eye, target, m);
    // The target maps to (0, 0, -distance).
    double x = m[0] * target[0] + m[4] * target[1] + m[8] * target[2] + m[12];
    double y = m[1] * target[0] + m[5] * target[1] + m[9] * target[2] + m[13];
    double z = m[2] * target[0] + m[6] * target[1] + m[10] * target[2] + m[14];
    double d = std::sqrt(16 + 3.5 * 3.5 + 9);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, -d, 1e-12);
}

} // namespace
