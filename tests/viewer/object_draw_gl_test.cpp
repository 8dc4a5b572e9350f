// The renderer's object draw in a real GL context: a small quad object in an
// object slot drawn under a camera and read back from the framebuffer. It
// appears where the projection puts it, textured by the bound texture, lit
// by the pass's lights, from a buffer object or from client arrays, with
// vertex colours only for a surface that has colours.
#include "images/context_2d.h"
#include "images/sprites.h"
#include "objects/object_draw.h"
#include "objects/object_table.h"
#include "objects/triangulation.h"
#include "platform/frame.h"
#include "platform/gl_entries.h"
#include "platform/run_status.h"
#include "platform/scene3d.h"
#include "support/gl_test_context.h"
#include "viewer/object_textures.h"

#include <GL/gl.h>
#include <array>

namespace {

using Rgb = std::array<int, 3>;

Rgb PixelAt(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

MeshVertex Corner(float x, float y, float u, uint32_t color) {
    MeshVertex v{};
    v.Position[0] = x;
    v.Position[1] = y;
    v.Normal[2] = 1.0f;
    v.TexCoord[0] = u;
    v.TexCoord[1] = 0.5f;
    v.Color = color;
    v.Rgba[0] = (color & 0xFF) / 255.0f;
    v.Rgba[1] = ((color >> 8) & 0xFF) / 255.0f;
    v.Rgba[2] = ((color >> 16) & 0xFF) / 255.0f;
    v.Rgba[3] = 1.0f;
    return v;
}

// Frame 0 of the surface: the quad x, y in [-1, 1] at z = 0 facing +Z as two
// listed triangles, u from 0 at the left to 1 at the right; frame 1 the same
// quad moved 3 units to the right. The draw list stays empty, so the draw
// must build it.
void FillQuadSurface(MeshObjectX& s, uint32_t color) {
    ASSERT_TRUE(ReserveMeshFrames(s.Frames, 2));
    s.Frames.Count = 2;
    for (int32_t f = 0; f < 2; ++f) {
        float dx = 3.0f * float(f);
        const MeshVertex quad[6] = {Corner(-1 + dx, -1, 0, color), Corner(1 + dx, -1, 1, color),
                                    Corner(1 + dx, 1, 1, color),   Corner(-1 + dx, -1, 0, color),
                                    Corner(1 + dx, 1, 1, color),   Corner(-1 + dx, 1, 0, color)};
        for (const MeshVertex& v : quad)
            ASSERT_TRUE(s.Frames[f].Nodes.Append(v));
    }
    ASSERT_TRUE(BuildColorPalette(s));
    s.NormalsPresent = 1;
    // Triangles of frame 1 for its own draw; frame 0's draw list left empty.
    s.BuildTriangleLists();
    s.DrawList.Empty();
}

class ObjectDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        RequireGlContext();
        if (!ActiveRenderer) {
            ASSERT_TRUE(ConstructRenderer());
        }
        ObjectSlot& slot = ActiveRenderer->ObjectSlots[Slot];
        ClearObjectSlot(slot);
        ASSERT_TRUE(ReserveSlotSurfaces(slot.Surfaces, 1));
        slot.Surfaces.Count = 1;
        FillQuadSurface(slot.Surfaces[0], 0x00FFFFFF);
        slot.InUse = 1;
        // A 2 x 1 texture: red on the left, blue on the right.
        const uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
        glGenTextures(1, &Texture);
        glBindTexture(GL_TEXTURE_2D, Texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_2D, 0);
        Saved = GlEntries;
        SetFrameClearColor(0x000000);
    }
    void TearDown() override {
        if (!ActiveRenderer)
            return;
        GlEntries = Saved;
        ClearObjectSlot(ActiveRenderer->ObjectSlots[Slot]);
        glDeleteTextures(1, &Texture);
    }
    MeshObjectX& Surface() { return ActiveRenderer->ObjectSlots[Slot].Surfaces[0]; }

    // Camera at distance 5 on +Z looking at the origin.
    static void Begin() {
        BeginDrawing3D(0.9, 100.0, 65.0);
        PlaceCamera(0, 0, 5, 0, 0, 0);
    }

    static constexpr int32_t Slot = 7;
    uint32_t Texture = 0;
    GlEntryTable Saved;
};

// The quad's half width at distance 5 is 240 * f / 5 / (800 / 480) * (800 / 480)
// = 75.3 pixels with f = 1 / tan(32.5 deg): columns 325 to 475.
TEST_F(ObjectDraw, AppearsWhereTheProjectionPutsItTexturedByTheBoundTexture) {
    Begin();
    SetObjectTextures(Texture, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(340, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(460, 240), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelAt(400, 300), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelAt(315, 240), (Rgb{0, 0, 0})) << "left of the quad";
    EXPECT_EQ(PixelAt(485, 240), (Rgb{0, 0, 0})) << "right of the quad";
    EXPECT_EQ(PixelAt(400, 325), (Rgb{0, 0, 0})) << "above the quad";
    EXPECT_GT(Surface().DrawList.Count, 0) << "the draw built the empty draw list";
}

TEST_F(ObjectDraw, TexturedByTheBoundSprite) {
    ASSERT_TRUE(CreateContext2D());
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 2, 1));
    image.Pixels[1] = 255;                   // green on the left
    image.Pixels[4] = image.Pixels[5] = 255; // yellow on the right
    image.Pixels[3] = image.Pixels[7] = 255;
    int32_t sprite = FindFreeSpriteId(*Context2D);
    ASSERT_TRUE(StoreSpriteTexture(*Context2D, sprite, image, 0));
    // The image fills the sprite's texture up to UMax and VMax.
    const SpriteRecord& record = Context2D->SpriteTable[sprite];
    for (MeshVertex& v : Surface().Frames[0].Nodes) {
        v.TexCoord[0] *= record.UMax;
        v.TexCoord[1] = record.VMax * 0.5f;
    }
    SetTextureSmoothing(0);
    Begin();
    BindObjectTextures(sprite, -1);
    RenderObjectFrame(Slot, 0);
    BindObjectTextures(-1, -1);
    glFinish();
    EXPECT_EQ(PixelAt(340, 240), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(460, 240), (Rgb{255, 255, 0}));

    // No sprite bound: the quad is drawn untextured, in white.
    SetFrameClearColor(0x000000);
    Begin();
    BindObjectTextures(-1, -1);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(340, 240), (Rgb{255, 255, 255}));

    RunStatus.ErrorCode = 0;
    BindObjectTextures(70000, -1);
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    FreeSpriteSlot(*Context2D, sprite);
}

TEST_F(ObjectDraw, FrameZeroComesFromAStaticBufferWhenBufferObjectsExist) {
    ASSERT_TRUE(HasBufferObjects());
    Begin();
    SetObjectTextures(Texture, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_NE(Surface().StaticBuffer, 0u);
    EXPECT_EQ(PixelAt(340, 240), (Rgb{255, 0, 0}));
    GLint bound = -1;
    glGetIntegerv(0x8894 /* GL_ARRAY_BUFFER_BINDING */, &bound);
    EXPECT_EQ(bound, 0) << "the buffer is unbound again for the 2D pass";
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // The same picture from client arrays when there are no buffer objects.
    SetFrameClearColor(0x000000);
    ClearSurface(Surface(), false);
    FillQuadSurface(Surface(), 0x00FFFFFF);
    GlEntries.BindBufferARB = nullptr;
    Begin();
    SetObjectTextures(Texture, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(Surface().StaticBuffer, 0u);
    EXPECT_EQ(PixelAt(340, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(460, 240), (Rgb{0, 0, 255}));
}

TEST_F(ObjectDraw, LitByTheCameraLightAndModulated) {
    Begin();
    SetCameraLight(0, 0xFFFFFF);
    SetObjectTextures(Texture, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    // Texture red x (ground light 0.25 + diffuse 0.55 x N.L 1).
    Rgb p = PixelAt(340, 240);
    EXPECT_NEAR(p[0], 204, 3);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(ObjectDraw, TheTwoLightsAddUp) {
    // The quad seen at 45 degrees to its normal: the camera light meets it at
    // N.L = 0.707, a point light far out along its normal at N.L = 1.
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 3.5355, 3.5355, 0, 0, 0);
    SetCameraLight(0, 0xFFFFFF);
    SetObjectTextures(0, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    int lit = PixelAt(400, 240)[0];
    EXPECT_NEAR(lit, 255 * (0.25 + 0.55 * 0.7071), 3) << "camera light alone";

    SetFrameClearColor(0x000000);
    BeginDrawing3D(0.9, 100.0, 65.0);
    PlaceCamera(0, 3.5355, 3.5355, 0, 0, 0);
    SetCameraLight(0, 0xFFFFFF);
    ConfigureLight(1, 0xFFFFFF, 0, 0, 1000, 0, 0, 0, 360);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(400, 240)[0], 255) << "both lights together reach full brightness";
}

TEST_F(ObjectDraw, VertexColoursOnlyForASurfaceWithColours) {
    ClearSurface(Surface(), true);
    FillQuadSurface(Surface(), 0x0000FF00);
    Begin();
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(Surface().HasColors, 1);
    EXPECT_EQ(PixelAt(400, 240), (Rgb{0, 255, 0}));

    // The same records with the flag off draw white.
    SetFrameClearColor(0x000000);
    Surface().HasColors = 0;
    Begin();
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(400, 240), (Rgb{255, 255, 255}));
}

TEST_F(ObjectDraw, ASlotThatOwnsItsTexturesUsesThemNotTheBoundOnes) {
    ObjectSlot& slot = ActiveRenderer->ObjectSlots[Slot];
    slot.OwnsTextures = 1;
    ASSERT_TRUE(slot.Textures.Append(Texture));
    Surface().TextureA = 0;
    Surface().TextureB = 5; // no such entry: unit 1 stays off
    Begin();
    SetObjectTextures(0, false, 0, false, false);
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(340, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(460, 240), (Rgb{0, 0, 255}));
    slot.Textures.Empty(); // the test deletes its texture itself
    slot.OwnsTextures = 0;
}

TEST_F(ObjectDraw, OtherFramesAndMissingOnes) {
    Begin();
    RenderObjectFrame(Slot, 1); // frame 1 lies 3 units to the right
    glFinish();
    EXPECT_EQ(PixelAt(400, 240), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(400 + 226, 240), (Rgb{255, 255, 255}));

    SetFrameClearColor(0x000000);
    Begin();
    RenderObjectFrame(Slot, 2);
    RenderObjectFrame(Slot, -1);
    RenderObjectFrame(-1, 0);
    RenderObjectFrame(ObjectSlotCount, 0);
    ActiveRenderer->ObjectSlots[Slot].InUse = 0;
    RenderObjectFrame(Slot, 0);
    glFinish();
    EXPECT_EQ(PixelAt(400, 240), (Rgb{0, 0, 0}));
}

} // namespace
