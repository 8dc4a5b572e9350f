// Projection, camera, lights and lines of the 3D pass.
#include "platform/scene3d.h"

#include "platform/draw_2d.h"
#include "platform/gl_entries.h"
#include "platform/gl_window.h"
#include "platform/run_status.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cmath>
#include <numbers>

// Keeps the state of a 3D pass in one record and sends it to fixed-function GL. BeginDrawing3D
// resets the record, PlaceCamera fills in the view, and the light, culling and texture calls add
// to it; ApplyScene3DState loads matrices, lights, depth and culling again before something is
// drawn. Lights must be set after PlaceCamera in each pass, because GL fixes their position with
// the view of that moment and the camera light reads the stored eye. Without a GL window the
// record is still kept and the GL calls are skipped.
Scene3DState Scene3D;

namespace {
void Identity(double m[16]) {
    // The indices divisible by 5 (0, 5, 10, 15) are the diagonal.
    for (int k = 0; k < 16; ++k)
        m[k] = (k % 5 == 0) ? 1.0 : 0.0;
}

// The viewport of the window's drawable, the whole screen.
void WindowViewport(int& width, int& height) {
    width = 800;
    height = 480;
    if (SDL_Window* window = GlWindow())
        SDL_GL_GetDrawableSize(window, &width, &height);
    // A drawable without area falls back to the default size, so the aspect ratio is not computed
    // from a zero height.
    if (width <= 0 || height <= 0) {
        width = 800;
        height = 480;
    }
}

// Sets a light's colour and position in world space (under the view matrix).
void SetLight(int32_t light, int32_t color, const float position[4]) {
    GLenum id = GL_LIGHT0 + static_cast<GLenum>(light);
    float rgba[4];
    ColourToRgba(color, rgba);
    const float black[4] = {0, 0, 0, 1};
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_DIFFUSE, rgba);
    glLightfv(id, GL_SPECULAR, black);
    // With factors 1, 0 and 0 the light does not weaken with distance.
    glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL transforms the position by the modelview matrix current at the call. Loading the view
    // alone makes the position a world position, and the push and pop preserve the caller's
    // matrix.
    glLoadMatrixd(Scene3D.View);
    glLightfv(id, GL_POSITION, position);
    glPopMatrix();
}

// Marks the light on for the pass; false when it is outside the table
// (status 7) or there is no GL to set it in.
bool TurnLightOn(int32_t light) {
    if (light < 0 || light >= SceneLightCount) {
        SetRunTimeError(StatusOutOfMemory);
        return false;
    }
    // The light is recorded even without a window; the false returned then just makes the caller
    // skip its GL calls.
    Scene3D.LightOn[light] = true;
    return HasGlWindow();
}
} // namespace

void PerspectiveMatrix(double fovYDegrees, double aspect, double nearPlane, double farPlane,
                       double out[16]) {
    // Dividing by 360 halves the angle and converts it to radians in one step. 90 degrees gives f
    // = 1, so at 800 x 480 out[0] is 0.6 and out[5] is 1.
    double f = 1.0 / std::tan(fovYDegrees * std::numbers::pi / 360.0);
    for (int k = 0; k < 16; ++k)
        out[k] = 0.0;
    out[0] = f / aspect;
    out[5] = f;
    // Together with out[11] and out[14] this maps depth -nearPlane to -1 and -farPlane to +1 after
    // the division by w. The two planes must differ.
    out[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    out[11] = -1.0;
    out[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
}

void LookAtMatrix(const double eye[3], const double target[3], double out[16]) {
    double f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    Identity(out);
    // With eye and target at the same point there is no direction to look in, so the identity
    // stays and the eye position is not applied. The negated test also catches NaN.
    if (!(fl > 0))
        return;
    for (double& v : f)
        v /= fl;
    // side = f x up(0, 1, 0); a view straight up or down takes +Z as up.
    double up[3] = {0, 1, 0};
    // Near the vertical the cross product with +Y shrinks to almost nothing, and dividing by its
    // length would give a useless side vector.
    if (std::fabs(f[1]) > 0.999999)
        up[1] = 0, up[2] = 1;
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                   f[0] * up[1] - f[1] * up[0]};
    double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s)
        v /= sl;
    // side x f is already of unit length, because both are unit vectors at right angles to each
    // other.
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    // The axes go into the rows of the column-major matrix, which is the inverse of the camera's
    // rotation; f is negated because GL looks down -Z.
    out[0] = s[0], out[4] = s[1], out[8] = s[2];
    out[1] = u[0], out[5] = u[1], out[9] = u[2];
    out[2] = -f[0], out[6] = -f[1], out[10] = -f[2];
    // The translation is the eye measured along each axis and negated, so the eye itself lands on
    // the origin.
    out[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
    out[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
    out[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
}

void BeginDrawing3D(double nearPlane, double farPlane, double fieldOfViewDegrees) {
    int width, height;
    WindowViewport(width, height);
    Scene3D.InPass = true;
    PerspectiveMatrix(fieldOfViewDegrees, double(width) / double(height), nearPlane, farPlane,
                      Scene3D.Projection);
    Identity(Scene3D.View);
    Scene3D.Eye[0] = Scene3D.Eye[1] = Scene3D.Eye[2] = 0.0;
    for (bool& on : Scene3D.LightOn)
        on = false;
    Scene3D.CullMode = 0;
    // Only the object textures are cleared; TextureSmoothing is passed back in and keeps its value
    // from pass to pass.
    SetObjectTextures(0, false, 0, false, Scene3D.TextureSmoothing);
    if (!HasGlWindow())
        return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    for (int k = 0; k < SceneLightCount; ++k)
        glDisable(GL_LIGHT0 + k);
    glDisable(GL_COLOR_MATERIAL);
    BindSceneTexture(1, 0, false);
    BindSceneTexture(0, 0, false);
    glShadeModel(GL_SMOOTH);
    // Scaling in a modelview matrix also scales the normals and would change the brightness; GL
    // brings them back to unit length.
    glEnable(GL_NORMALIZE);
    ApplyScene3DState();
}

void PlaceCamera(double eyeX, double eyeY, double eyeZ, double targetX, double targetY,
                 double targetZ) {
    double eye[3] = {eyeX, eyeY, eyeZ};
    double target[3] = {targetX, targetY, targetZ};
    LookAtMatrix(eye, target, Scene3D.View);
    Scene3D.Eye[0] = eyeX, Scene3D.Eye[1] = eyeY, Scene3D.Eye[2] = eyeZ;
    if (HasGlWindow()) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(Scene3D.View);
    }
}

void SetFaceCulling(int32_t mode) {
    // The mode is stored before the window test, so ApplyScene3DState can send it again later.
    Scene3D.CullMode = (mode == 1 || mode == 2) ? mode : 0;
    if (!HasGlWindow())
        return;
    if (Scene3D.CullMode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(Scene3D.CullMode == 1 ? GL_BACK : GL_FRONT);
}

void ConfigureLight(int32_t light, int32_t color, double x, double y, double z, double dirX,
                    double dirY, double dirZ, double cutoff) {
    if (!TurnLightOn(light))
        return;
    GLenum id = GL_LIGHT0 + static_cast<GLenum>(light);
    const float position[4] = {float(x), float(y), float(z), 1.0f};
    SetLight(light, color, position);
    // GL takes 180 as "no cone". Zero, negative and NaN cutoffs also end here and make a point
    // light.
    if (cutoff >= 360.0 || !(cutoff > 0)) {
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
    } else {
        // The cutoff is the full cone angle while GL wants half of it, at most 90: 60 gives 30,
        // and 200 is held to 90.
        float half = float(cutoff * 0.5 > 90.0 ? 90.0 : cutoff * 0.5);
        // The spot direction is a world vector: set it under the view matrix.
        const float direction[3] = {float(dirX - x), float(dirY - y), float(dirZ - z)};
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(Scene3D.View);
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        glPopMatrix();
        glLightf(id, GL_SPOT_CUTOFF, half);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
    }
    glEnable(id);
}

void SetCameraLight(int32_t light, int32_t color) {
    if (!TurnLightOn(light))
        return;
    GLenum id = GL_LIGHT0 + static_cast<GLenum>(light);
    // Directional: w = 0, the vector points from the origin to the light.
    const float position[4] = {float(Scene3D.Eye[0]), float(Scene3D.Eye[1]), float(Scene3D.Eye[2]),
                               0.0f};
    SetLight(light, color, position);
    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
    glEnable(id);
}

void SetNormalGenerationMode(int32_t mode) {
    Scene3D.NormalGenerationMode = mode;
}

void RenderLine3D(double x1, double y1, double z1, double x2, double y2, double z2, double width,
                  double color) {
    if (!HasGlWindow())
        return;
    float rgba[4];
    // A colour value outside 32 bits (or not a number) draws black.
    int64_t value = color >= -2147483648.0 && color < 4294967296.0 ? int64_t(color) : 0;
    // Passing through uint32 accepts a colour written as signed or unsigned: -1.0 and 4294967295.0
    // give the same bits.
    ColourToRgba(static_cast<int32_t>(static_cast<uint32_t>(value)), rgba);
    ApplyScene3DState();
    // These must follow ApplyScene3DState, which turns lighting on again when a light is on; with
    // lighting off the line takes the colour set by glColor4fv.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glLineWidth(width > 0 ? float(width) : 1.0f);
    glColor4fv(rgba);
    glBegin(GL_LINES);
    glVertex3d(x1, y1, z1);
    glVertex3d(x2, y2, z2);
    glEnd();
    // The current colour outlives the line, and white keeps it from tinting later unlit draws.
    glColor4f(1, 1, 1, 1);
}

void SetObjectTextures(uint32_t unit0, bool smooth0, uint32_t unit1, bool smooth1,
                       bool ownedSmooth) {
    Scene3D.BoundTexture[0] = unit0;
    Scene3D.BoundTexture[1] = unit1;
    Scene3D.BoundTextureSmooth[0] = smooth0;
    Scene3D.BoundTextureSmooth[1] = smooth1;
    Scene3D.TextureSmoothing = ownedSmooth;
}

void BindSceneTexture(int32_t unit, uint32_t texture, bool smooth) {
    if (!HasGlWindow() || unit < 0 || unit > 1)
        return;
    bool multi = GlEntries.ActiveTexture != nullptr;
    // Without ActiveTexture the binding would land on unit 0 and replace its texture.
    if (unit == 1 && !multi)
        return;
    if (multi)
        GlEntries.ActiveTexture(GL_TEXTURE0 + unit);
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // Other code here uses texture calls without choosing a unit, so unit 0 is left active.
    if (multi)
        GlEntries.ActiveTexture(GL_TEXTURE0);
}

void ApplyScene3DState() {
    if (!HasGlWindow())
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(Scene3D.Projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(Scene3D.View);
    // Lighting with no light on would darken surfaces, so it is enabled only when at least one
    // light is.
    bool any = false;
    for (int k = 0; k < SceneLightCount; ++k) {
        if (Scene3D.LightOn[k])
            glEnable(GL_LIGHT0 + k), any = true;
        else
            glDisable(GL_LIGHT0 + k);
    }
    if (any)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    SetFaceCulling(Scene3D.CullMode);
}
