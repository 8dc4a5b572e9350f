// Frame cost of drawing a terrain grid with RenderObjectFrame, against the
// floor: a minimal plain-GL draw of the same interleaved 92-byte array from a
// buffer object under the same lights and texture. 300 x 300 and 1200 x 1200
// grids, 200 frames each, glFinish every frame. Prints both costs and their
// ratio (target: at most 1.1); the costs are the medians of the frames. Run under a display:
//   scripts/with-display.sh build/bench/bench_render_frame [frames]
#include "objects/object_draw.h"
#include "objects/object_table.h"
#include "platform/frame.h"
#include "platform/gl_entries.h"
#include "platform/gl_window.h"
#include "platform/scene3d.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t ArrayBuffer = 0x8892;
constexpr uint32_t StaticDraw = 0x88E4;

// A rolling n x n terrain of (n - 1)^2 x 2 triangles in the draw list of
// frame 0, with normals and a ramp row for each vertex's height.
void FillGrid(MeshObjectX& s, int n) {
    s.Frames.Reserve(1);
    s.Frames.Count = 1;
    int64_t records = int64_t(n - 1) * (n - 1) * 6;
    s.DrawList.Reserve(records);
    auto vertex = [n](int i, int j) {
        MeshVertex v{};
        float x = float(i) / float(n - 1) * 2 - 1, z = float(j) / float(n - 1) * 2 - 1;
        float h = 0.1f * std::sin(x * 7) * std::cos(z * 5);
        v.Position[0] = x, v.Position[1] = h, v.Position[2] = z;
        float nx = -0.7f * std::cos(x * 7) * std::cos(z * 5),
              nz = 0.5f * std::sin(x * 7) * std::sin(z * 5);
        float len = std::sqrt(nx * nx + 1 + nz * nz);
        v.Normal[0] = nx / len, v.Normal[1] = 1 / len, v.Normal[2] = nz / len;
        v.TexCoord[0] = 0.5f, v.TexCoord[1] = 0.5f + h * 4;
        v.Color = 0xFFFFFF;
        v.Rgba[0] = v.Rgba[1] = v.Rgba[2] = v.Rgba[3] = 1;
        return v;
    };
    MeshVertex* out = s.DrawList.Items;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            MeshVertex a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                       d = vertex(i, j + 1);
            *out++ = a, *out++ = b, *out++ = c, *out++ = a, *out++ = c, *out++ = d;
        }
    s.DrawList.Count = int32_t(records);
}

void BeginScene(uint32_t texture) {
    BeginDrawing3D(0.1, 20.0, 65.0);
    PlaceCamera(2.0, 1.2, 2.0, 0, 0, 0);
    SetFaceCulling(0);
    ConfigureLight(1, 0xFFFFFF, 0.5, 10, 0, 0, 0, 0, 360);
    SetCameraLight(0, 0xFFFFFF);
    SetObjectTextures(texture, true, 0, false, true);
}

// The floor: the same array drawn with nothing but the GL calls it needs.
void DrawFloor(uint32_t buffer, int32_t count, uint32_t texture) {
    ApplyScene3DState();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GlEntries.BindBufferARB(ArrayBuffer, buffer);
    const char* base = nullptr;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 92, base);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 92, base + 12);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 92, base + 24);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    GlEntries.BindBufferARB(ArrayBuffer, 0);
}

// One frame: clear, draw, glFinish; its milliseconds.
template <typename F> double FrameMs(F draw) {
    auto start = std::chrono::steady_clock::now();
    ClearFrame();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    if (frames <= 0)
        frames = 200;
    GlWindowSettings settings;
    settings.Title = "SKERRY bench";
    settings.Visible = false;
    if (!CreateGlWindow(settings)) {
        std::fprintf(stderr, "no GL context: %s\n", GlWindowError().c_str());
        return 1;
    }
    if (!HasBufferObjects()) {
        std::fprintf(stderr, "no buffer objects: the floor needs them\n");
        return 1;
    }
    if (!ConstructRenderer())
        return 1;
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    uint32_t texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    static uint8_t ramp[1024 * 16 * 4];
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 16; ++c) {
            uint8_t* p = ramp + (r * 16 + c) * 4;
            p[0] = r > 600 ? 210 : 0, p[1] = r <= 600 ? 178 : 0, p[2] = 0, p[3] = 255;
        }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
    glBindTexture(GL_TEXTURE_2D, 0);

    std::printf("(median milliseconds a frame over %d frames each)\n", frames);
    std::printf("%-11s %10s %12s %12s %7s\n", "grid", "triangles", "draw ms", "floor ms", "ratio");
    bool withinTarget = true;
    for (int n : {300, 1200}) {
        ObjectSlot& slot = ActiveRenderer->ObjectSlots[0];
        ClearObjectSlot(slot);
        ReserveSlotSurfaces(slot.Surfaces, 1);
        slot.Surfaces.Count = 1;
        slot.InUse = 1;
        MeshObjectX& surface = slot.Surfaces[0];
        FillGrid(surface, n);

        uint32_t floorBuffer = 0;
        GlEntries.GenBuffersARB(1, &floorBuffer);
        GlEntries.BindBufferARB(ArrayBuffer, floorBuffer);
        GlEntries.BufferDataARB(ArrayBuffer, intptr_t(surface.DrawList.Count) * 92,
                                surface.DrawList.Items, StaticDraw);
        GlEntries.BindBufferARB(ArrayBuffer, 0);

        // One untimed frame each: the draw makes its buffer object then.
        BeginScene(texture);
        RenderObjectFrame(0, 0);
        DrawFloor(floorBuffer, surface.DrawList.Count, texture);
        glFinish();

        // Frame by frame in turn, so that a change in the machine's load hits
        // both; the medians leave out frames that another process slowed.
        std::vector<double> drawMs, floorMs;
        for (int k = 0; k < frames; ++k) {
            drawMs.push_back(FrameMs([&] {
                BeginScene(texture);
                RenderObjectFrame(0, 0);
            }));
            floorMs.push_back(FrameMs([&] {
                BeginScene(texture);
                DrawFloor(floorBuffer, surface.DrawList.Count, texture);
            }));
        }
        double draw = Median(drawMs), floor = Median(floorMs);
        double ratio = draw / floor;
        withinTarget = withinTarget && ratio <= 1.1;
        char grid[32];
        std::snprintf(grid, sizeof grid, "%d x %d", n, n);
        std::printf("%-11s %10d %12.2f %12.2f %7.3f\n", grid, surface.DrawList.Count / 3, draw,
                    floor, ratio);
        std::fflush(stdout);
        GlEntries.DeleteBuffersARB(1, &floorBuffer);
        ClearObjectSlot(slot);
    }
    std::printf("target ratio <= 1.1: %s\n", withinTarget ? "met" : "missed");
    glDeleteTextures(1, &texture);
    DestroyRenderer();
    DestroyGlWindow();
    return 0;
}
