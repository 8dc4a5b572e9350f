// The 3D pass of a frame in fixed-function GL: projection, camera, culling,
// the lights and unlit lines. BeginDrawing3D starts a pass and resets lights,
// culling and textures; each operation sets the GL state it relies on. The
// object draw (in the object store) reads the pass state kept here.
//  [X] perspective, look-at camera, culling, point, spot and camera lights
//  [X] unlit untextured lines with width and colour
//  [ ] no fog, no shadows, no cel shading
#pragma once
#include <cstdint>

constexpr int32_t SceneLightCount = 8;

struct Scene3DState {
    bool InPass = false;
    double Projection[16] = {}; // column-major, as GL takes it
    double View[16] = {};
    double Eye[3] = {};
    bool LightOn[SceneLightCount] = {};
    int32_t CullMode = 0;             // 0 none, 1 back faces, 2 front faces
    uint32_t BoundTexture[2] = {};    // GL textures of the object draws, 0 none
    bool BoundTextureSmooth[2] = {};  // linear filtering, else nearest
    bool TextureSmoothing = false;    // filtering of textures a slot owns, as of the last bind
    int32_t NormalGenerationMode = 0; // kept for objects the platform builds
};

extern Scene3DState Scene3D;

// Perspective (vertical field of view in degrees, the viewport's aspect),
// depth test on, the camera at the origin looking down -Z, every light off,
// no culling, no textures.
void BeginDrawing3D(double nearPlane, double farPlane, double fieldOfViewDegrees);

// Eye and look-at target, up +Y.
void PlaceCamera(double eyeX, double eyeY, double eyeZ, double targetX, double targetY,
                 double targetZ);

// 0 no culling, 1 cull back faces, 2 cull front faces (counter-clockwise
// faces are front faces); other values count as 0.
void SetFaceCulling(int32_t mode);

// Light 0 to 7 (another number sets status 7 and changes nothing) in the
// colour 0x00BBGGRR at the position. A cutoff of 360 or more makes a point
// light; below it a spot light aimed at the direction point with that cone
// angle in degrees.
void ConfigureLight(int32_t light, int32_t color, double x, double y, double z, double dirX,
                    double dirY, double dirZ, double cutoff);

// A directional light in the colour that shines from the camera's eye
// toward the origin.
void SetCameraLight(int32_t light, int32_t color);

void SetNormalGenerationMode(int32_t mode);

// An unlit, untextured line of the width in the colour (0x00BBGGRR as a real).
void RenderLine3D(double x1, double y1, double z1, double x2, double y2, double z2, double width,
                  double color);

// The GL textures (0 for none) the following object draws use on units 0
// and 1, with their filtering, and the filtering of the textures that
// object collections own.
void SetObjectTextures(uint32_t unit0, bool smooth0, uint32_t unit1, bool smooth1,
                       bool ownedSmooth);

// Binds a texture on unit 0 or 1 (0: texturing off on that unit) with the
// filter and modulation by the lit colour.
void BindSceneTexture(int32_t unit, uint32_t texture, bool smooth);

// Loads the pass's projection and view into GL and enables the lights that
// are on (with lighting when any is). The object draw calls it first.
void ApplyScene3DState();

// Matrix helpers (column-major).
void PerspectiveMatrix(double fovYDegrees, double aspect, double nearPlane, double farPlane,
                       double out[16]);
void LookAtMatrix(const double eye[3], const double target[3], double out[16]);
