// Colour palette, triangle lists and frame bounds. A node's primitive role
// comes from the palette entry its PaletteIndex names, never from its own
// colour; an index past the palette counts as a corner.
#include "objects/triangulation.h"

#include <cmath>
#include <cstring>

namespace {

// Turns coloured nodes into triangle records in steps that depend on each other. BuildColorPalette
// gives each node its palette index, BuildSurfaceTriangles reads the palette words as these roles
// and expands each frame's nodes into groups of three corner records, and ComputeFrameBounds
// measures those records. A start role yields no record itself: it ends the current run of corners
// and sets how the next run is joined.
enum NodeRole : uint8_t { RoleCorner, RoleList, RoleStrip, RoleFan };

// Role of each of the 256 palette positions a PaletteIndex can name.
void FillRoles(const GrowArray<uint32_t>& palette, uint8_t roles[256]) {
    for (int32_t i = 0; i < 256; ++i) {
        // The count check keeps the read inside the palette, since roles has 256 entries however
        // few colours there are.
        uint32_t word = i < palette.Count ? palette[i] : 0;
        roles[i] = word == StartList    ? RoleList
                   : word == StartStrip ? RoleStrip
                   : word == StartFan   ? RoleFan
                                        : RoleCorner;
    }
}

// Open-addressing map from a colour word to its palette index, so that a
// palette of many colours costs no linear search per node.
class ColorIndexMap {
  public:
    ~ColorIndexMap() { ReleaseBlock(Slots); }

    // The index stored for word, or -1.
    int32_t Find(uint32_t word) const {
        if (!Slots)
            return -1;
        // Probing ends because Insert keeps at least half the slots empty, so an empty slot is
        // always reached.
        for (uint32_t i = Hash(word) & Mask;; i = (i + 1) & Mask) {
            if (Slots[i].IndexPlusOne == 0)
                return -1;
            if (Slots[i].Word == word)
                return Slots[i].IndexPlusOne - 1;
        }
    }

    bool Insert(uint32_t word, int32_t index) {
        // Grows before the table would be more than half full: 64 slots take 32 words, and the
        // 33rd (66 > 64) doubles it to 128. Insert does not look for duplicates, so the caller
        // must have had -1 from Find first.
        if ((Used + 1) * 2 > Size && !Grow())
            return false;
        Place(word, index);
        ++Used;
        return true;
    }

  private:
    struct Slot {
        uint32_t Word;
        // Storing index + 1 lets zero-filled storage mean empty, so colour word 0 remains an
        // ordinary key.
        int32_t IndexPlusOne; // 0: empty
    };
    Slot* Slots = nullptr;
    uint32_t Size = 0, Mask = 0, Used = 0;

    // Mixes the high bits downwards, because Mask keeps only the low bits of the result.
    static uint32_t Hash(uint32_t w) {
        w ^= w >> 16;
        w *= 0x7feb352du;
        w ^= w >> 15;
        return w;
    }
    void Place(uint32_t word, int32_t index) {
        uint32_t i = Hash(word) & Mask;
        while (Slots[i].IndexPlusOne != 0)
            i = (i + 1) & Mask;
        Slots[i] = {word, index + 1};
    }
    bool Grow() {
        uint32_t size = Size ? Size * 2 : 64;
        Slot* old = Slots;
        uint32_t oldSize = Size;
        Slots = static_cast<Slot*>(AllocateZeroed(size, sizeof(Slot)));
        if (!Slots) {
            // On failure the old table is put back whole; Size and Mask have not changed yet.
            Slots = old;
            return false;
        }
        Size = size;
        Mask = size - 1;
        // Words must be placed again rather than copied, as their positions depend on Mask.
        for (uint32_t i = 0; i < oldSize; ++i)
            if (old[i].IndexPlusOne != 0)
                Place(old[i].Word, old[i].IndexPlusOne - 1);
        ReleaseBlock(old);
        return true;
    }
};

// Number of Triangles records a frame's nodes can need.
int64_t CountTriangleRecords(const MeshFrame& frame, const uint8_t roles[256]) {
    int64_t run = 0, total = 0;
    for (const MeshVertex& v : frame.Nodes) {
        if (roles[v.PaletteIndex] != RoleCorner) {
            run = 0;
        } else if (++run > 2) {
            // Counts each run as if it were a strip or fan, so this is an upper bound: five
            // corners give 9 records, while a list of five emits only 3.
            total += 3;
        }
    }
    return total;
}

// Emits the faces of a frame into its Triangles, which has room for them.
void EmitTriangles(MeshFrame& frame, const uint8_t roles[256]) {
    MeshVertex* out = frame.Triangles.Items;
    int32_t count = 0;
    // Corners before any start record are joined as a list.
    uint8_t mode = RoleList;
    int parity = 0, k = 0;
    const MeshVertex* w[3] = {nullptr, nullptr, nullptr};
    for (const MeshVertex& v : frame.Nodes) {
        uint8_t role = roles[v.PaletteIndex];
        if (role != RoleCorner) {
            mode = role;
            k = 0;
            if (role == RoleStrip)
                parity = 0;
            continue;
        }
        w[k++] = &v;
        if (k < 3)
            continue;
        std::memcpy(out + count, w[0], sizeof(MeshVertex));
        std::memcpy(out + count + 1, w[1], sizeof(MeshVertex));
        std::memcpy(out + count + 2, w[2], sizeof(MeshVertex));
        count += 3;
        if (mode == RoleList) {
            k = 0;
        } else if (mode == RoleFan) {
            // A fan keeps its first corner: 0,1,2,3 gives (0,1,2) and (0,2,3).
            w[1] = w[2];
            k = 2;
        } else {
            // A strip replaces its two kept corners in turn, which keeps the winding the same:
            // 0,1,2,3,4 gives (0,1,2), (2,1,3), (2,3,4).
            parity = 1 - parity;
            k = 2;
            if (parity == 1)
                w[0] = w[2];
            else
                w[1] = w[2];
        }
    }
    frame.Triangles.Count = count;
}

} // namespace

bool BuildColorPalette(MeshObject& object) {
    GrowArray<uint32_t>& palette = object.Palette;
    palette.Empty();
    ColorIndexMap map;
    // The two words met last (start records alternate with face colours).
    uint32_t recentWord[2] = {0, 0};
    // An index of -1 marks an unused entry; the word alone could not, since 0 is a valid colour.
    int32_t recentIndex[2] = {-1, -1};
    for (MeshFrame& frame : object.Frames) {
        for (MeshVertex& v : frame.Nodes) {
            int32_t index;
            if (recentIndex[0] >= 0 && v.Color == recentWord[0]) {
                index = recentIndex[0];
            } else if (recentIndex[1] >= 0 && v.Color == recentWord[1]) {
                index = recentIndex[1];
            } else {
                index = map.Find(v.Color);
                if (index < 0) {
                    index = palette.Count;
                    // Palette and map must grow together, as the index stored in the map is the
                    // word's position in the palette.
                    if (!palette.Append(v.Color) || !map.Insert(v.Color, index)) {
                        palette.Release();
                        return false;
                    }
                }
            }
            v.PaletteIndex = static_cast<uint8_t>(index & 0xFF);
            // Moves a word to the front only when it differs from the front one, so a repeated
            // colour does not push out the other remembered word.
            if (v.Color != recentWord[0] || recentIndex[0] < 0) {
                recentWord[1] = recentWord[0];
                recentIndex[1] = recentIndex[0];
                recentWord[0] = v.Color;
                recentIndex[0] = index;
            }
        }
    }
    return true;
}

bool BuildSurfaceTriangles(MeshObjectX& surface) {
    if (surface.Frames.Count == 0)
        return true;
    uint8_t roles[256];
    FillRoles(surface.Palette, roles);
    bool complete = true;
    for (MeshFrame& frame : surface.Frames) {
        if (frame.Nodes.Count == 0)
            continue;
        int64_t total = CountTriangleRecords(frame, roles);
        frame.Triangles.Empty();
        bool room = frame.Triangles.Reserve(total);
        frame.Triangles.Step = 8;
        frame.Triangles.Initial = 8;
        // EmitTriangles writes through Items without checking room, so a frame without storage is
        // skipped while the others are still built.
        if (!room) {
            complete = false;
            continue;
        }
        EmitTriangles(frame, roles);
    }
    const MeshFrame& first = surface.Frames[0];
    surface.DrawList = first.Triangles;
    // An empty draw list beside a filled source shows that the copy got no storage.
    if (first.Triangles.Count > 0 && surface.DrawList.Count == 0)
        complete = false;
    surface.HasColors = PaletteHasColors(surface.Palette);
    return complete;
}

// Drops the result; callers that must know about failed storage use BuildSurfaceTriangles.
void MeshObjectX::BuildTriangleLists() {
    BuildSurfaceTriangles(*this);
}

int32_t PaletteHasColors(const GrowArray<uint32_t>& palette) {
    // Words from 0xFFFFFFFC up and 0x00FFFFFF are passed over; black (0) counts as a colour.
    for (uint32_t word : palette)
        if (word <= 0xFFFFFFFBu && word != 0x00FFFFFFu)
            return 1;
    return 0;
}

void ComputeFrameBounds(MeshObject& object) {
    for (MeshFrame& frame : object.Frames) {
        const int32_t c = frame.Triangles.Count;
        // Avoids dividing by zero below.
        if (c == 0) {
            frame.BoundCenter[0] = frame.BoundCenter[1] = frame.BoundCenter[2] = 0.0f;
            frame.BoundRadius = 0.0f;
            continue;
        }
        // A corner shared by several triangles is added once for each, which pulls the centre
        // towards it.
        double sum[3] = {0.0, 0.0, 0.0};
        for (const MeshVertex& v : frame.Triangles)
            for (int a = 0; a < 3; ++a)
                sum[a] += v.Position[a];
        const double inverse = 1.0 / c;
        for (int a = 0; a < 3; ++a)
            frame.BoundCenter[a] = static_cast<float>(sum[a] * inverse);
        float largest = 0.0f;
        for (const MeshVertex& v : frame.Triangles) {
            double d2 = 0.0;
            for (int a = 0; a < 3; ++a) {
                double d = double(v.Position[a]) - double(frame.BoundCenter[a]);
                d2 += d * d;
            }
            // Squared distances up to 1e-7 (about 0.0003 units) are ignored, so a frame collapsed
            // to a point gets radius 0.
            if (d2 > 1e-7) {
                float d = static_cast<float>(std::sqrt(d2));
                if (d > largest)
                    largest = d;
            }
        }
        frame.BoundRadius = largest;
    }
}
