// skerry-ddd-binary [--strips] <in.ddd> <out.ddd>: reads a ".ddd" model in
// either form with the system's own reader and writes it in the binary form
// (version 2.0) with WriteBinaryObjectFile; the binary form loads
// several times faster than the text form. Normals become the nearest
// entries of the form's normal table.
// --strips: a model of one frame whose faces are the quads of a regular
// n x n grid, row by row, each with the corners (i, j), (i, j + 1),
// (i + 1, j + 1), (i + 1, j) (as topobathy_terrain.py writes them), is
// written as one triangle strip per grid row: the same triangles in 40% of
// the records. A model of any other shape is refused.
#include "objects/ddd_reader.h"
#include "objects/ddd_writer.h"
#include "objects/mesh_types.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool SamePosition(const MeshVertex& a, const MeshVertex& b) {
    return std::memcmp(a.Position, b.Position, sizeof a.Position) == 0;
}

// The text form gives every face a start record and its corners: face f's
// corner k is node 5 f + 1 + k.
const MeshVertex& Corner(const MeshFrame& frame, int32_t face, int k) {
    return frame.Nodes[5 * face + 1 + k];
}

// Rebuilds frame 0 of a grid model of quads as strips; false when the model
// is not such a grid.
bool GridToStrips(MeshObject& object) {
    if (object.Frames.Count != 1)
        return false;
    MeshFrame& fans = object.Frames[0];
    int32_t faces = fans.Nodes.Count / 5;
    int32_t cells = static_cast<int32_t>(std::lround(std::sqrt(double(faces))));
    if (cells < 1 || cells * cells != faces || fans.Nodes.Count != 5 * faces)
        return false;
    // Node (i, j) of the grid, taken from the face whose corner it is.
    auto node = [&](int32_t i, int32_t j) -> const MeshVertex& {
        int32_t fi = i < cells ? i : cells - 1;
        int32_t fj = j < cells ? j : cells - 1;
        int k = (i == fi ? 0 : 3) + (j == fj ? 0 : (i == fi ? 1 : -1));
        return Corner(fans, fi * cells + fj, k);
    };
    // Every shared corner must be the same node in each face it belongs to.
    for (int32_t i = 0; i < cells; ++i) {
        for (int32_t j = 0; j < cells; ++j) {
            int32_t f = i * cells + j;
            if (!SamePosition(Corner(fans, f, 0), node(i, j)) ||
                !SamePosition(Corner(fans, f, 1), node(i, j + 1)) ||
                !SamePosition(Corner(fans, f, 2), node(i + 1, j + 1)) ||
                !SamePosition(Corner(fans, f, 3), node(i + 1, j)))
                return false;
        }
    }
    // The strip code takes the palette place after the last colour, which
    // a one-byte index must still reach.
    if (object.Palette.Count > 255)
        return false;
    uint8_t cornerColour = Corner(fans, 0, 0).PaletteIndex;
    MeshFrame strips;
    if (!strips.Nodes.Reserve(int64_t(cells) * (2 * (cells + 1) + 1)))
        return false;
    MeshVertex start{};
    start.Color = StartStrip;
    start.Rgba[0] = start.Rgba[1] = start.Rgba[2] = start.Rgba[3] = 1.0f;
    start.PaletteIndex = static_cast<uint8_t>(object.Palette.Count);
    for (int32_t i = 0; i < cells; ++i) {
        strips.Nodes.Append(start);
        // (i + 1, j) before (i, j): the strip's faces turn up, as the quads do.
        for (int32_t j = 0; j <= cells; ++j) {
            for (int32_t row : {i + 1, i}) {
                MeshVertex v = node(row, j);
                v.PaletteIndex = cornerColour;
                strips.Nodes.Append(v);
            }
        }
    }
    if (!object.Palette.Append(StartStrip))
        return false;
    fans = strips;
    return fans.Nodes.Count == strips.Nodes.Count;
}

} // namespace

int main(int argc, char** argv) {
    bool strips = argc == 4 && std::strcmp(argv[1], "--strips") == 0;
    if (argc != 3 && !strips) {
        std::fprintf(stderr, "usage: %s [--strips] <in.ddd> <out.ddd>\n", argv[0]);
        return 2;
    }
    const char* in = argv[argc - 2];
    const char* out = argv[argc - 1];
    MeshObjectX object;
    if (!ReadObjectFile(object, in) || object.Frames.Count == 0) {
        std::fprintf(stderr, "%s: cannot read %s (see the run log)\n", argv[0], in);
        return 1;
    }
    if (strips && !GridToStrips(object)) {
        std::fprintf(stderr, "%s: %s is not one frame of grid quads\n", argv[0], in);
        return 1;
    }
    if (!WriteBinaryObjectFile(object, out)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out);
        return 1;
    }
    std::printf("%s: %d frame(s), %d nodes in frame 0\n", out, object.Frames.Count,
                object.Frames[0].Nodes.Count);
    return 0;
}
