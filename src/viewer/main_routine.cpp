// The viewer's main routine: the run-time options, the fonts, the loading
// line, the panel images, the clearance ramp's render target, the terrain
// model with its bounds and the camera circle; then the frame loop: ramp,
// lit 3D terrain with its boundary lines, the 2D panel with its statistics,
// buttons, help and credit lines, the frame presented, a 14 ms wait.
#include "viewer/main_routine.h"

#include "images/context_2d.h" // SetTextureSmoothing
#include "images/fonts.h"
#include "images/polygon_batch.h"
#include "images/render_targets.h"
#include "images/sprites.h"
#include "images/text.h"
#include "objects/object_draw.h"
#include "objects/object_loading.h"
#include "objects/object_table.h"
#include "packs/media_pack.h"
#include "platform/draw_2d.h"
#include "platform/frame.h"
#include "platform/number_text.h"
#include "platform/scene3d.h"
#include "viewer/buttons.h"
#include "viewer/clearance_ramp.h"
#include "viewer/elevation_grid.h"
#include "viewer/object_textures.h"
#include "viewer/terrain_bounds.h"
#include "viewer/viewer_arrays.h"
#include "viewer/viewer_state.h"

#include <cmath>

namespace {

// The images of the panel, in the order they are loaded, with the global
// that keeps each one's sprite id.
struct PanelImage {
    const char* File;
    int32_t* Id;
};
// Four files appear twice, so the altitude buttons get sprites of their own rather than sharing
// those of the camera buttons.
const PanelImage PanelImages[] = {
    {"camera_32x32.png", &CameraSymbolImage},   {"arrow_l_32x32.png", &ArrowLeftImage},
    {"arrow_r_32x32.png", &ArrowRightImage},    {"arrow_u_32x32.png", &ArrowUpImage},
    {"arrow_u_32x32.png", &AltUpImage},         {"arrow_d_32x32.png", &ArrowDownImage},
    {"arrow_d_32x32.png", &AltDownImage},       {"clicked_down.png", &PressedDownImage},
    {"clicked_down.png", &AltPressedDownImage}, {"clicked_up.png", &PressedUpImage},
    {"clicked_up.png", &AltPressedUpImage},     {"clicked_left.png", &PressedLeftImage},
    {"clicked_right.png", &PressedRightImage},  {"texture2.png", &SpareTextureImage},
};

void DrawStatistic(const char* label, double value, const char* unit, double x, double y) {
    RenderTextCommand(StatisticText(label, value, unit), x, y, 0);
}

// One untextured quad of the panel background, its corner colours blended.
void PanelQuad(const double (&corners)[4][2], const int32_t (&colours)[4]) {
    BeginPolygonBatch(-1, 0);
    for (int i = 0; i < 4; ++i)
        AddBatchVertex(corners[i][0], corners[i][1], 0.0, 0.0, colours[i]);
    FlushPolygonBatch();
}

// The panel's texts that never change, built on first use instead of every
// frame.
struct ConstantTexts {
    EngineString AltUp{"ALT-up"}, AltDown{"ALT-down"};
    EngineString Left{"<<"}, Right{">>"}, Up{"UP"}, Down{"DOWN"};
    EngineString Altitude{"Altitude"}, HelpLine{HelpLineText}, CreditLine{CreditLineText};
};

const ConstantTexts& PanelTexts() {
    static const ConstantTexts texts;
    return texts;
}

void Button(int32_t x, int32_t y, const EngineString& caption, int32_t normal, int32_t pressed) {
    DrawButton(x, y, 32, 32, caption, normal, pressed);
}

} // namespace

// The fraction is dropped, not rounded: 59.9 is shown as 59.
EngineString StatisticText(const char* label, double value, const char* unit) {
    EngineString head = ConcatTextInt(label, TruncateToInt32(value));
    return ConcatStringText(head, unit);
}

int32_t FlightLevel(double cameraHeight) {
    return TruncateToInt32(10.0 * TruncateToInt32(cameraHeight * 1.852 / 0.3045));
}

// The newest frame weighs one half and every older one half as much as the one after it. A
// previous rate of 60 and a frame of 20 ms give (50 + 60) x 0.5 = 55.
double SmoothedFrameRate(double previousRate, double frameMilliseconds) {
    return (1000.0 / frameMilliseconds + previousRate) * 0.5;
}

void ProgramStartHook() {}

void LoadPanelImages() {
    // The id is asked for just before each load, because it is the load that occupies it; ids
    // collected beforehand would repeat.
    for (const PanelImage& image : PanelImages) {
        *image.Id = NextFreeSpriteId();
        SpriteFromImageCommand(EngineString(image.File), *image.Id);
    }
}

// The sprite and target 0 share one image: BuildClearanceRamp paints it as target 0 and
// DrawTerrainScene binds it as the terrain's texture. The size must agree with the 16 x 1024 fill
// and the row formula in the ramp code.
void MakeClearanceRampTarget() {
    ClearanceRampImage = NextFreeSpriteId();
    CreateRenderTarget(0, ClearanceRampImage, 16, 1024);
}

void LoadTerrainAndCamera() {
    TerrainObject = FindFreeObjectSlot();
    LoadObjectFile(EngineString("Swiss_300x300.ddd"), TerrainObject);
    // This has to precede everything below: it supplies the centre and the maxima from which the
    // camera height and circle are worked out.
    ComputeTerrainBounds(TerrainObject);
    CameraHeight = 4.0 * TerrainGrid.CenterY;

    ResizeDimArray(CameraPositions, 360, 0, 0, 0);
    // Distance from the centre to the maximum edge, widened by 1: a maximum of 10 and a centre of
    // 4 give 7.
    HalfExtentX = std::fabs(1.0 + TerrainMaxX - TerrainGrid.CenterX);
    HalfExtentZ = std::fabs(1.0 + TerrainMaxZ - TerrainGrid.CenterZ);
    // The diagonal of the two half extents, so the circle passes through the corners of the
    // widened rectangle: 3 and 4 give a radius of 5.
    OrbitRadius = SquareRoot(HalfExtentZ * HalfExtentZ + HalfExtentX * HalfExtentX);
    // Entry i is the point at i degrees on the circle: 0 on the +Z side of
    // the centre, 90 on the +X side.
    for (int32_t i = 0; i <= 359; ++i) {
        CameraPoint* point = DimElement(CameraPositions, i);
        if (!point)
            return; // the failed bounds test has ended the program
        point->X = SineOfDegrees(i) * OrbitRadius + TerrainGrid.CenterX;
        point->Z = CosineOfDegrees(i) * OrbitRadius + TerrainGrid.CenterZ;
    }
    // Degree 45 starts the camera on the diagonal between the +X and +Z sides, about 0.707 x
    // OrbitRadius from the centre along each axis.
    CameraIndex = 45;
    // In metres. The ramp puts it in row trunc(2442 / 9500 x 1024) = 263, so rows 231 to 262 are
    // yellow and those above them green.
    IndicatedAltitude = 1930.0;
}

void SetUpViewer() {
    ProgramStartHook();
    SetPauseOnFocusLoss(0);
    SetEscapeEndsProgram(1.0);
    SetPointerVisible(1.0);
    SetFrameRateLimit(5555.0);
    SetNormalGenerationMode(2);
    SetTextureSmoothing(1);
    // The packs are set before the first font or image is asked for by name.
    SetMediaPacks(EngineString("SKERRY.db"), EngineString("SKERRY.db"));
    FontFromImageCommand(EngineString("smalfont.png"), 0);
    FontFromImageCommand(EngineString("about.png"), 7);
    SetFrameClearColor(0xE05050);
    SelectFontCommand(0);

    RenderTextCommand(EngineString("Loading elevation data..."), 270, 200, 1);
    RenderLine2D(270, 222, 530, 222, 0x808080);
    RenderLine2D(270, 225, 530, 225, 0x808080);
    // Presented before the loading starts, because the next picture appears only when the first
    // frame is finished.
    PresentFrame();

    LoadPanelImages();
    MakeClearanceRampTarget();
    // Size 1200 means 1201 x 1201 cells, 1,442,401 in all.
    SizeElevationGrid(TerrainGrid, 1200);
    LoadTerrainAndCamera();
}

void DrawTerrainScene() {
    // The ramp is painted first: it switches to target 0 and back to -1, and its image must be
    // current before the terrain is drawn with it.
    BuildClearanceRamp(IndicatedAltitude);
    BeginDrawing3D(0.9, 4.0 * OrbitRadius, 65.0);
    // CameraIndex must stay within 0 to 359, the entries of the circle. The eye takes X and Z from
    // the entry and its height from CameraHeight, and is aimed at the terrain's centre.
    CameraPoint eye = GetDimElement(CameraPositions, CameraIndex);
    PlaceCamera(eye.X, CameraHeight, eye.Z, TerrainGrid.CenterX, TerrainGrid.CenterY,
                TerrainGrid.CenterZ);
    SetFaceCulling(0);
    ConfigureLight(1, 0xFFFFFF, TerrainGrid.CenterX + 90.0, 1750.0, 0.0, TerrainGrid.CenterX,
                   TerrainGrid.CenterY, TerrainGrid.CenterZ, 360.0);
    SetCameraLight(0, 0xFFFFFF);

    const double lineColour = 0x904030;
    // The four boundary lines lie at height 0, and each runs 1 unit past both corners, so
    // neighbouring lines cross there.
    RenderLine3D(TerrainMaxX, 0, TerrainMaxZ + 1, TerrainMaxX, 0, TerrainMinZ - 1, 1.0, lineColour);
    RenderLine3D(TerrainMaxX + 1, 0, TerrainMinZ, TerrainMinX - 1, 0, TerrainMinZ, 1.0, lineColour);
    RenderLine3D(TerrainMinX, 0, TerrainMinZ - 1, TerrainMinX, 0, TerrainMaxZ + 1, 1.0, lineColour);
    RenderLine3D(TerrainMinX - 1, 0, TerrainMaxZ, TerrainMaxX + 1, 0, TerrainMaxZ, 1.0, lineColour);

    BindObjectTextures(ClearanceRampImage, -1);
    RenderObjectFrame(TerrainObject, 0);
    // Unbound again so that the ramp image stays confined to the terrain.
    BindObjectTextures(-1, -1);
}

void DrawPanel() {
    const ConstantTexts& text = PanelTexts();
    PanelQuad({{0, 0}, {0, 112}, {680, 112}, {680, 0}}, {0x303030, 0x000000, 0x505050, 0x606060});
    // The left corners repeat the right corner colours of the first quad, so the shading runs on
    // without a step at x = 680.
    PanelQuad({{680, 0}, {680, 112}, {800, 112}, {800, 0}},
              {0x606060, 0x505050, 0x606060, 0xB8B8B8});
    RenderLine2D(0, 112, 800, 112, 0x0C8080);
    RenderLine2D(680, 0, 680, 112, 0x0C8080);
    RenderLine2D(532, 0, 532, 112, 0x0C8080);

    DrawStatistic("FPS  : ", FramesPerSecond, "", 10, 10);
    DrawStatistic("Faces: ", FaceCount, "", 10, 35);
    // Heights are kept in nautical miles; x 1852 turns them into metres, so 0.5 is shown as 926 m.
    DrawStatistic("Terrain min.:  ", TerrainMinY * 1852.0, " m", 210, 10);
    DrawStatistic("Terrain max.: ", TerrainMaxY * 1852.0, " m", 210, 35);
    DrawStatistic("Camera @ :    ", CameraHeight * 1852.0, " m", 210, 60);
    DrawStatistic("(FL", FlightLevel(CameraHeight), ")", 375, 85);

    Button(590, 5, text.AltUp, AltUpImage, AltPressedUpImage);
    Button(590, 75, text.AltDown, AltDownImage, AltPressedDownImage);
    RenderTextCommand(ConcatRealText(IndicatedAltitude, " m"), 600, 47, 0);
    // Font 7 stays selected for the captions, help and credit lines from here on. The statistics
    // and the altitude value above rely on font 0, which RunFrame selects again after the panel.
    SelectFontCommand(7);
    RenderTextCommand(text.Altitude, 545, 52, 1);

    Button(685, 40, text.Left, ArrowLeftImage, PressedLeftImage);
    Button(763, 40, text.Right, ArrowRightImage, PressedRightImage);
    Button(725, 5, text.Up, ArrowUpImage, PressedUpImage);
    Button(725, 75, text.Down, ArrowDownImage, PressedDownImage);
    DrawSpriteImage(CameraSymbolImage, 725, 40);

    RenderTextCommand(text.HelpLine, 43, 120, 1);
    RenderTextCommand(text.CreditLine, 80, 465, 1);
}

void RunFrame() {
    double t = GetLastFrameDuration();
    LastFrameTime = t;
    FramesPerSecond = SmoothedFrameRate(FramesPerSecond, t);
    // Scene first, then 2D mode, then panel: the panel has to be drawn over the finished terrain.
    DrawTerrainScene();
    BeginDrawing2D();
    DrawPanel();
    SelectFontCommand(0);
    PresentFrame();
    // The wait alone keeps the loop below about 71 frames a second (1000 / 14), far under the
    // limit of 5555 given in the set-up.
    WaitMilliseconds(14);
}

// The loop has no exit of its own, and nothing placed after it would run; clean-up belongs in the
// shut-down path.
[[noreturn]] void RunViewer() {
    SetUpViewer();
    for (;;)
        RunFrame();
}
