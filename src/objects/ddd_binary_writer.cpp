// The binary .ddd writer (version 2.0) and the nearest-normal search it
// uses. The file is written through a 1 MiB buffer; a failed write removes
// what was written.
#include "objects/ddd_reader.h"
#include "objects/ddd_writer.h"
#include "objects/normal_table.h"
#include "platform/files.h"
#include "platform/memory_file_name.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// Turns a MeshObject into one run of bytes: magic number, version, frame count, palette size and
// frame 0's node count, then the palette, frame 0's texture coordinates, and each frame's own node
// count and 14-byte nodes. WriteBinaryObjectFile calls WithinLimits before it opens the path,
// because opening truncates a file already there. The bytes then pass through one BufferedFile.
// Each normal is stored as the index of the table entry with the largest dot product, the lowest
// index winning a tie.
uint8_t NearestNormalIndex(float x, float y, float z) {
    int32_t best = 0;
    float bestDot = -3.0f;
    for (int32_t i = 0; i < NormalTableSize; ++i) {
        float d = x * NormalTable[i][0] + y * NormalTable[i][1] + z * NormalTable[i][2];
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

namespace {

class BufferedFile {
  public:
    explicit BufferedFile(int fd) : Fd(fd) { Buffer.reserve(Capacity); }
    void Put(const void* data, std::size_t n) {
        if (Buffer.size() + n > Capacity)
            Flush();
        const uint8_t* p = static_cast<const uint8_t*>(data);
        Buffer.insert(Buffer.end(), p, p + n);
    }
    template <typename T> void Put(const T& value) { Put(&value, sizeof value); }
    bool Flush() {
        // Failed is never reset, so the last Flush still reports a write that went wrong inside an
        // earlier Put, which ignores the result.
        if (!Buffer.empty() && !WriteAllBytes(Fd, Buffer.data(), Buffer.size()))
            Failed = true;
        Buffer.clear();
        return !Failed;
    }

  private:
    static constexpr std::size_t Capacity = 1 << 20;
    int Fd;
    std::vector<uint8_t> Buffer;
    bool Failed = false;
};

bool WithinLimits(const MeshObject& object) {
    const int32_t t = object.Frames.Count > 0 ? object.Frames[0].Nodes.Count : 0;
    for (const MeshFrame& frame : object.Frames) {
        // Frame 0 sets the limit: with 10 nodes there, a later frame may hold 10 or fewer, and 11
        // refuses the object.
        if (frame.Nodes.Count > t)
            return false;
        for (const MeshVertex& v : frame.Nodes)
            if (v.PaletteIndex >= object.Palette.Count)
                return false;
    }
    return true;
}

} // namespace

bool WriteBinaryObjectFile(const MeshObject& object, const char* name) {
    if (!name || !*name || IsMemoryFileName(name) || !WithinLimits(object))
        return false;
    std::string path = ToSystemPath(name);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    BufferedFile out(fd);
    const int32_t t = object.Frames.Count > 0 ? object.Frames[0].Nodes.Count : 0;
    out.Put(DddMagic);
    out.Put(DddHighestVersion);
    out.Put(object.Frames.Count);
    out.Put(object.Palette.Count);
    out.Put(t);
    for (uint32_t word : object.Palette)
        out.Put(word);
    if (t > 0)
        for (const MeshVertex& v : object.Frames[0].Nodes)
            out.Put(v.TexCoord, 8);
    for (const MeshFrame& frame : object.Frames) {
        out.Put(frame.Nodes.Count);
        float last[3] = {0.0f, 0.0f, 0.0f};
        // Bit-equal normals in a row reuse the last index and spare a table search. The starting
        // index is that of the zero vector, to match the zeros in last.
        uint8_t lastIndex = NearestNormalIndex(0.0f, 0.0f, 0.0f);
        for (const MeshVertex& v : frame.Nodes) {
            if (std::memcmp(last, v.Normal, sizeof last) != 0) {
                std::memcpy(last, v.Normal, sizeof last);
                lastIndex = NearestNormalIndex(v.Normal[0], v.Normal[1], v.Normal[2]);
            }
            uint8_t node[14];
            std::memcpy(node, v.Position, 12);
            node[12] = lastIndex;
            node[13] = v.PaletteIndex;
            out.Put(node, sizeof node);
        }
    }
    bool ok = out.Flush();
    // close stands first so that it runs even after a failed flush.
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(path.c_str());
    return ok;
}
