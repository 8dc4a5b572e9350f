// The 2D drawing state, rectangles and lines in fixed-function GL. Every call sets what it relies
// on, so 2D drawing never inherits the state a 3D pass left behind.
#include "platform/draw_2d.h"

#include "platform/engine_settings.h"
#include "platform/gl_entries.h"
#include "platform/gl_window.h"

#include <GL/gl.h>
#include <SDL.h>

// Draws solid rectangles and lines with immediate-mode GL in a pixel coordinate system.
// BeginDrawing2D selects the window's framebuffer and passes its size to ApplyDrawing2DState,
// which sets up projection, blending and colour. The primitives set only texturing and colour
// themselves, so that state must be in place before them, and they leave the current colour white.
int32_t DrawingColorKey = 0x8000FF;

namespace {
constexpr uint32_t GlFramebuffer = 0x8D40; // GL_FRAMEBUFFER

// Texture enables belong to the selected unit, so this ends with unit 0 selected again; the
// caller's next glDisable(GL_TEXTURE_2D) then acts on unit 0.
void SecondUnitOff() {
    if (!GlEntries.ActiveTexture)
        return;
    GlEntries.ActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    GlEntries.ActiveTexture(GL_TEXTURE0);
    if (GlEntries.ClientActiveTexture) {
        GlEntries.ClientActiveTexture(GL_TEXTURE1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GlEntries.ClientActiveTexture(GL_TEXTURE0);
    }
}
} // namespace

void ApplyDrawing2DState(int32_t viewportWidth, int32_t viewportHeight, int32_t width,
                         int32_t height) {
    if (!HasGlContext())
        return;
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0, which turns y downwards: with height 480, y = 0 lands on the
    // upper edge and y = 480 on the lower.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    // With the depth test off nothing is written to depth, but glClear obeys this mask, so a later
    // depth clear still works.
    glDepthMask(GL_TRUE);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_NORMALIZE);
    SecondUnitOff();
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    WhiteDrawingColor();
}

void BeginDrawing2D() {
    if (!HasGlContext())
        return;
    if (GlEntries.BindFramebuffer)
        GlEntries.BindFramebuffer(GlFramebuffer, 0);
    // The settings' size stands in when there is no window. A drawable of 1600 x 960 under an 800
    // x 480 screen makes each unit cover two pixels each way.
    int w = EngineSettings.WindowWidth, h = EngineSettings.WindowHeight;
    if (GlWindow())
        SDL_GL_GetDrawableSize(GlWindow(), &w, &h);
    ApplyDrawing2DState(w, h, EngineSettings.WindowWidth, EngineSettings.WindowHeight);
}

void ColourToRgba(int32_t colour, float rgba[4]) {
    uint32_t c = static_cast<uint32_t>(colour);
    rgba[0] = (c & 0xFF) / 255.0f;
    rgba[1] = ((c >> 8) & 0xFF) / 255.0f;
    rgba[2] = ((c >> 16) & 0xFF) / 255.0f;
    rgba[3] = 1.0f;
}

void SetDrawingColor(int32_t colour) {
    // The key is compared with all 32 bits. Alpha 0 under the blend function set above leaves the
    // destination unchanged.
    glColor4ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>((colour >> 8) & 0xFF),
               static_cast<GLubyte>((colour >> 16) & 0xFF), colour == DrawingColorKey ? 0 : 255);
}

void WhiteDrawingColor() {
    glColor4ub(255, 255, 255, 255);
}

void FillRectangle2D(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    if (!HasGlContext() || width == 0 || height == 0)
        return;
    // Corners on pixel edges cover exactly the pixels inside them.
    float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    // For x = 10 and width = 5 the edges are 10 and 15, covering pixels 10 to 14.
    float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
    glDisable(GL_TEXTURE_2D);
    SetDrawingColor(colour);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glEnd();
    WhiteDrawingColor();
}

void RenderLine2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    if (!HasGlContext())
        return;
    // Through pixel centres; a line leaves out its last pixel, the point
    // puts it back.
    float ax = static_cast<float>(x1) + 0.5f, ay = static_cast<float>(y1) + 0.5f;
    float bx = static_cast<float>(x2) + 0.5f, by = static_cast<float>(y2) + 0.5f;
    glDisable(GL_TEXTURE_2D);
    SetDrawingColor(colour);
    glBegin(GL_LINES);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    glEnd();
    // From (2, 3) to (5, 3) the line gives pixels 2 to 4 and the point adds 5; when both ends
    // coincide, the point alone draws the pixel.
    glBegin(GL_POINTS);
    glVertex2f(bx, by);
    glEnd();
    WhiteDrawingColor();
}
