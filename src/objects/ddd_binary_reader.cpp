// ReadObjectFile and the binary form: header, palette, texture coordinates
// and the frames in the version-2.0 (float) or quantised (byte) layout.
// Every count is checked against the bytes left before anything is
// reserved, and every index against its table before it is used.
#include "objects/ddd_reader.h"

#include "objects/ddd_text_reader.h"
#include "objects/normal_table.h"
#include "objects/object_log.h"
#include "platform/file_stream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

// Loads a mesh object by name, choosing the binary or the text form by the first four bytes. The
// binary reader goes through the stream once, in file order: header, palette, texture coordinates,
// then frames, whose nodes look up the two tables read before them. The reader fills the caller's
// object directly, so a failure can leave it half built; the entry point then logs the reason and
// clears it. Multi-byte values are copied as they lie in the file, which is why the byte order is
// asserted here.
static_assert(std::endian::native == std::endian::little, "the .ddd form is little-endian");

namespace {

// Lack of memory is kept apart from bad input because the two are logged differently.
enum class Outcome { Read, ReadError, MallocError };

// Three floats of position (12 bytes), then one byte of normal index and one of palette index.
constexpr int32_t V2NodeBytes = 14;
// One byte per axis, then the normal index and the palette index.
constexpr int32_t QuantisedNodeBytes = 5;
constexpr int32_t QuantisedFrameHeaderBytes = 28; // N, three offsets, three scales
// Nodes pass through a fixed buffer in pieces: 10000 nodes are read as 4096, 4096 and 1808.
constexpr int32_t NodesPerChunk = 4096;

struct TexCoord {
    float U, V;
};

// Serves one Read call on a stream already past its magic number. It keeps references only, so the
// stream and the object must outlive it.
class BinaryReader {
  public:
    BinaryReader(FileStream& stream, MeshObject& object) : Stream(stream), Object(object) {}

    Outcome Read() {
        double version = 0;
        int32_t frames = 0, paletteWords = 0, texCoords = 0;
        if (!Take(&version, 8) || !Take(&frames, 4) || !Take(&paletteWords, 4) ||
            !Take(&texCoords, 4))
            return Outcome::ReadError;
        // Written as a negated range so that a NaN version, for which both comparisons are false,
        // is refused too.
        if (!(version >= DddLowestVersion && version <= DddHighestVersion)) {
            LogObjectText(LogWrongVersion, version, DddHighestVersion);
            return Outcome::ReadError;
        }
        // Negative counts must be stopped here, since the size checks further on convert to
        // unsigned.
        if (frames < 0 || paletteWords < 0 || texCoords < 0)
            return Outcome::ReadError;
        PaletteWords = paletteWords;
        TexCoordCount = texCoords;
        Object.Palette.Step = Object.Palette.Initial = 1;
        Outcome o = ReadList(Object.Palette, PaletteWords);
        if (o == Outcome::Read)
            o = ReadList(TexCoords, TexCoordCount);
        if (o != Outcome::Read)
            return o;
        // The range check has passed, so a version other than the highest is a lower one and uses
        // the byte layout.
        o = version == DddHighestVersion ? ReadV2Frames(frames) : ReadQuantisedFrames(frames);
        if (o == Outcome::Read)
            Object.NormalsPresent = 1;
        return o;
    }

  private:
    FileStream& Stream;
    MeshObject& Object;
    int32_t PaletteWords = 0;
    int32_t TexCoordCount = 0;
    GrowArray<TexCoord> TexCoords{1, 1}; // the file's (u, v) list, of this call only
    std::unique_ptr<uint8_t[]> Chunk;

    // The subtraction is unsigned, so it relies on Position not exceeding Size.
    uint64_t Left() const { return Stream.Size - Stream.Position; }

    // Exactly n bytes, from a disk file or a memory block alike.
    bool Take(void* destination, uint64_t n) {
        uint8_t* out = static_cast<uint8_t*>(destination);
        while (n > 0) {
            // The stream call takes an int32 length, so larger requests are split into parts of at
            // most 1 GiB.
            int32_t part = static_cast<int32_t>(std::min<uint64_t>(n, 1u << 30));
            if (ReadStreamAvailable(Stream, out, part) != part)
                return false;
            out += part;
            n -= static_cast<uint64_t>(part);
        }
        return true;
    }

    // The input must still hold count items of size bytes.
    bool Holds(int64_t count, int64_t size) const { return uint64_t(count * size) <= Left(); }

    // count records of T read straight into list, reserved once.
    template <typename T> Outcome ReadList(GrowArray<T>& list, int32_t count) {
        // An empty list is valid. With an empty palette, though, FillNode refuses the first node
        // it meets, so only frames without nodes can follow.
        if (count == 0)
            return Outcome::Read;
        if (!Holds(count, sizeof(T)))
            return Outcome::ReadError;
        if (!list.Reserve(count))
            return Outcome::MallocError;
        if (!Take(list.Items, uint64_t(count) * sizeof(T)))
            return Outcome::ReadError;
        // Set only after all the records have arrived, so a short read does not make them count.
        list.Count = count;
        return Outcome::Read;
    }

    // A frame's node count: present, not negative, within T and within the
    // bytes left.
    Outcome ReadNodeCount(int32_t& nodes, int32_t headerRest, int32_t nodeBytes) {
        if (!Take(&nodes, 4))
            return Outcome::ReadError;
        // Holds is tested first so that the subtraction cannot wrap below zero. In the byte layout
        // 10 nodes need 50 bytes plus the 24 of offsets and scales, so fewer than 74 bytes left is
        // an error.
        if (nodes < 0 || nodes > TexCoordCount || !Holds(nodes, nodeBytes) ||
            Left() - uint64_t(nodes) * uint64_t(nodeBytes) < uint64_t(headerRest))
            return Outcome::ReadError;
        return Outcome::Read;
    }

    // Fills the parts of a record that both layouts share; false when an
    // index lies outside its table.
    bool FillNode(MeshVertex& v, int32_t i, uint8_t normal, uint8_t paletteIndex) {
        // Only these two indexes come from the node's bytes. The index i needs no test because
        // ReadNodeCount holds the node count to TexCoordCount.
        if (normal >= NormalTableSize || paletteIndex >= PaletteWords)
            return false;
        std::memcpy(v.Normal, NormalTable[normal], sizeof v.Normal);
        v.TexCoord[0] = TexCoords[i].U;
        v.TexCoord[1] = TexCoords[i].V;
        v.PaletteIndex = paletteIndex;
        SetVertexColor(v, Object.Palette[paletteIndex]);
        return true;
    }

    bool StartChunks() {
        // Sized for the larger node layout, so the same buffer serves both and is reused for every
        // frame.
        if (!Chunk)
            Chunk.reset(new (std::nothrow) uint8_t[NodesPerChunk * V2NodeBytes]);
        return Chunk != nullptr;
    }

    Outcome ReadV2Frames(int32_t frames) {
        if (frames == 0)
            return Outcome::Read;
        // Each frame takes at least its 4-byte node count, so this bounds the frame count before
        // memory is reserved for it.
        if (!Holds(frames, 4))
            return Outcome::ReadError;
        if (!ReserveMeshFrames(Object.Frames, frames) || !StartChunks())
            return Outcome::MallocError;
        // Set before the frames are filled, because the loop below runs over the list itself.
        Object.Frames.Count = frames;
        for (MeshFrame& frame : Object.Frames) {
            int32_t nodes = 0;
            Outcome o = ReadNodeCount(nodes, 0, V2NodeBytes);
            if (o != Outcome::Read)
                return o;
            if (!ReserveMeshVertices(frame.Nodes, nodes))
                return Outcome::MallocError;
            for (int32_t first = 0; first < nodes; first += NodesPerChunk) {
                int32_t n = std::min(NodesPerChunk, nodes - first);
                if (!Take(Chunk.get(), uint64_t(n) * V2NodeBytes))
                    return Outcome::ReadError;
                const uint8_t* p = Chunk.get();
                for (int32_t i = first; i < first + n; ++i, p += V2NodeBytes) {
                    MeshVertex& v = frame.Nodes.Items[i];
                    // Copied bytewise because 14-byte records do not keep their floats aligned.
                    std::memcpy(v.Position, p, 12);
                    if (!FillNode(v, i, p[12], p[13]))
                        return Outcome::ReadError;
                }
            }
            // The vertices are written through Items, and the count follows once they are all
            // valid.
            frame.Nodes.Count = nodes;
        }
        return Outcome::Read;
    }

    Outcome ReadQuantisedFrames(int32_t frames) {
        Object.Frames.Step = Object.Frames.Initial = 1;
        if (frames == 0)
            return Outcome::Read;
        if (!Holds(frames, QuantisedFrameHeaderBytes))
            return Outcome::ReadError;
        if (!StartChunks())
            return Outcome::MallocError;
        GrowArray<MeshFrame>& list = Object.Frames;
        for (int32_t f = 0; f < frames; ++f) {
            int32_t nodes = 0;
            // The node count is already consumed by the time the rest is checked, so 24 of the 28
            // header bytes are still to come.
            Outcome o = ReadNodeCount(nodes, QuantisedFrameHeaderBytes - 4, QuantisedNodeBytes);
            if (o != Outcome::Read)
                return o;
            float offset[3], scale[3];
            if (!Take(offset, 12) || !Take(scale, 12))
                return Outcome::ReadError;
            if (list.Count == list.Capacity && !ReserveMeshFrames(list, list.Count + 1))
                return Outcome::MallocError;
            // Taken after any growth, since a reference from before it could point into a replaced
            // block.
            MeshFrame& frame = list.Items[list.Count++];
            if (!ReserveMeshVertices(frame.Nodes, nodes))
                return Outcome::MallocError;
            for (int32_t first = 0; first < nodes; first += NodesPerChunk) {
                int32_t n = std::min(NodesPerChunk, nodes - first);
                if (!Take(Chunk.get(), uint64_t(n) * QuantisedNodeBytes))
                    return Outcome::ReadError;
                const uint8_t* p = Chunk.get();
                for (int32_t i = first; i < first + n; ++i, p += QuantisedNodeBytes) {
                    MeshVertex& v = frame.Nodes.Items[i];
                    // The offset is in byte units and is subtracted before scaling: byte 130 with
                    // offset 128 and scale 0.5 gives 1.0.
                    for (int a = 0; a < 3; ++a)
                        v.Position[a] = static_cast<float>((double(p[a]) - double(offset[a])) *
                                                           double(scale[a]));
                    if (!FillNode(v, i, p[3], p[4]))
                        return Outcome::ReadError;
                    // Must follow FillNode, which has just written this coordinate from the table.
                    v.TexCoord[1] = FlipSignBit(v.TexCoord[1]);
                    std::memcpy(v.Tangent, NormalTable[0], sizeof v.Tangent);
                    std::memcpy(v.Bitangent, NormalTable[0], sizeof v.Bitangent);
                }
            }
            frame.Nodes.Count = nodes;
        }
        return Outcome::Read;
    }
};

bool Refuse(MeshObject& object, FileStream& stream, const char* name, Outcome reason) {
    LogObjectText(reason == Outcome::MallocError ? LogMallocError : LogReadError);
    LogObjectText(LogObjectName, name);
    CloseStream(stream);
    ClearMeshObject(object, true);
    return false;
}

} // namespace

void SetVertexColor(MeshVertex& vertex, uint32_t word) {
    vertex.Color = word;
    // The top four values, 0xFFFFFFFC to 0xFFFFFFFF, give white. Otherwise red is the lowest byte:
    // 0x000080FF gives 1.0, about 0.502 and 0. The highest byte does not reach Rgba, whose alpha
    // is fixed at 1, but the full word stays in Color.
    if (word >= 0xFFFFFFFCu) {
        vertex.Rgba[0] = vertex.Rgba[1] = vertex.Rgba[2] = 1.0f;
    } else {
        vertex.Rgba[0] = float(word & 0xFF) / 255.0f;
        vertex.Rgba[1] = float((word >> 8) & 0xFF) / 255.0f;
        vertex.Rgba[2] = float((word >> 16) & 0xFF) / 255.0f;
    }
    vertex.Rgba[3] = 1.0f;
}

bool ReadObjectFile(MeshObject& object, const char* name) {
    // Cleared before the name is tried, so a missing name or a file that cannot be opened leaves
    // an empty object, with nothing logged by this function.
    ClearMeshObject(object, true);
    FileStream stream;
    if (!name || !*name || !OpenStreamForRead(stream, name))
        return false;
    int32_t magic = 0;
    // A file shorter than four bytes, or with another start, is not refused here but tried as the
    // text form.
    if (ReadStreamAvailable(stream, &magic, 4) == 4 && magic == DddMagic) {
        Outcome o = BinaryReader(stream, object).Read();
        if (o != Outcome::Read)
            return Refuse(object, stream, name, o);
        CloseStream(stream);
        return true;
    }
    // The text reader is given the name rather than this stream, so the stream is finished with at
    // this point.
    CloseStream(stream);
    DddaModel model;
    bool read = ReadDddaFile(model, name);
    bool built = read && BuildMeshFromDdda(model, object);
    // Read before the model is released. A model that was read but could not be built also counts
    // as lack of memory.
    bool outOfMemory = model.OutOfMemory || (read && !built);
    ReleaseDddaModel(model);
    if (built)
        return true;
    return Refuse(object, stream, name, outOfMemory ? Outcome::MallocError : Outcome::ReadError);
}
