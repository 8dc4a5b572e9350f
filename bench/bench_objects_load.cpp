// Object loading benchmark: terrain grids of 300 x 300 and 1200 x 1200 nodes
// (one frame, 2 (N - 1)^2 triangles) loaded from disk through LoadObjectFile
// (triangulation and bounds included) in the text and the binary form, the
// same mesh parsed as a Wavefront OBJ by tinyobjloader, and reading the file
// into memory as the floor. The binary form is measured twice: with the
// faces as the text gives them (one fan each), and as one triangle strip per
// grid row, the way the default terrain is stored. Each load runs in a child process that reports
// its best time and its peak memory above the process's size before it.
// Usage: bench_objects_load [folder for the grid files (default $TMPDIR)]
#include "objects/ddd_reader.h"
#include "objects/ddd_writer.h"
#include "objects/object_loading.h"
#include "objects/object_table.h"
#include "packs/media_pack.h"
#include "platform/files.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The child sends this struct through the pipe as raw bytes, so its fields must stay plain values:
// a string or pointer would mean nothing in the parent.
struct Figures {
    double Milliseconds = 0;
    double PeakMegabytes = 0;
    // A negative count marks a failed load. Zero counts as success, since reading a file alone
    // finds no faces.
    long long Faces = 0;
    bool Ok = false;
};

// The field name is passed with its colon, and atol skips the blanks after it and stops at the
// unit: "VmRSS:   5120 kB" gives 5120. The result is 0 if the file can't be opened or has no such
// field.
long StatusKilobytes(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long value = 0;
    std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            value = std::atol(line + n);
    std::fclose(f);
    return value;
}

// Runs load `repeats` times in a child process; the best time, and the peak
// resident size above the child's size before the first run.
Figures Measure(int repeats, const std::function<long long()>& load) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // The child gets a copy of the parent's memory, so load finds its captured paths there, and
    // whatever it allocates goes away with the child instead of adding to the next measurement.
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f;
        long base = StatusKilobytes("VmRSS:");
        // Higher than any real time, so the first run replaces it in the min below.
        f.Milliseconds = 1e300;
        for (int i = 0; i < repeats; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            f.Faces = load();
            auto t1 = std::chrono::steady_clock::now();
            f.Milliseconds = std::min(f.Milliseconds,
                                      std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        // VmHWM is the highest resident size so far, so it also catches memory that a load took
        // and freed again. A base of 20480 kB and a peak of 122880 kB give 100 MB.
        f.PeakMegabytes = double(StatusKilobytes("VmHWM:") - base) / 1024.0;
        f.Ok = f.Faces >= 0;
        ssize_t w = write(fds[1], &f, sizeof f);
        // _exit skips the exit handlers and does not flush the stdio buffers copied from the
        // parent, which could otherwise print pending output twice.
        _exit(w == sizeof f ? 0 : 1);
    }
    // With the parent's write end closed, the read below returns 0 if the child dies before
    // writing; otherwise it would wait for ever.
    close(fds[1]);
    Figures f;
    // A missing or short result is replaced by the defaults, whose Ok is false, so Print shows it
    // as failed.
    if (read(fds[0], &f, sizeof f) != sizeof f)
        f = Figures{};
    close(fds[0]);
    int status = 0;
    // Waiting for the child to end keeps one measurement from overlapping the next and leaves no
    // zombie behind.
    waitpid(pid, &status, 0);
    return f;
}

// The result lies between 0.2 and 1.4. The formula also holds for i or j of -1 and n, which
// WriteGrid uses for the slopes at the border.
float Height(int i, int j, int n) {
    double x = double(i) / n, y = double(j) / n;
    return float(0.8 + 0.5 * std::sin(7.0 * x) * std::cos(5.0 * y) + 0.1 * std::sin(40.0 * x * y));
}

// Writes the grid as a DDDA text (version 1.1) and as an OBJ with the same
// positions, normals, texture coordinates and triangles.
void WriteGrid(int n, const std::string& dddPath, const std::string& objPath) {
    FILE* ddd = std::fopen(dddPath.c_str(), "wb");
    FILE* obj = std::fopen(objPath.c_str(), "wb");
    // The 1LL and 2LL make the products 64-bit. For n = 1200 they are 1,440,000 nodes and
    // 2,875,202 faces.
    const long long nodes = 1LL * n * n, faces = 2LL * (n - 1) * (n - 1);
    // The DDDA text needs its sections in order: texture coordinates, faces, then the frame count
    // with positions and normals. OBJ lines carry their own tags, so both files can be written in
    // the same loops.
    std::fprintf(ddd, "DDDA 1.1\n%lld\n", nodes);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float u = float(i) / float(n - 1), v = float(j) / float(n - 1);
            std::fprintf(ddd, "%.5f %.5f\n", u, v);
            std::fprintf(obj, "vt %.5f %.5f\n", u, v);
        }
    std::fprintf(ddd, "%lld\n", faces);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // The corners of a cell: b is the next node in the row, c the one above a, d the
            // opposite one. Cell (0, 0) of the 300 grid has 0, 1, 300 and 301, split along the
            // diagonal from a to d.
            int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            std::fprintf(ddd, "40 160 40 3 %d %d %d %d %d %d\n40 160 40 3 %d %d %d %d %d %d\n", a,
                         a, b, b, d, d, a, a, d, d, c, c);
            // OBJ counts from 1, hence the + 1, and names position, texture coordinate and normal
            // separately, so each index appears three times.
            std::fprintf(obj, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a + 1,
                         a + 1, a + 1, b + 1, b + 1, b + 1, d + 1, d + 1, d + 1, a + 1, a + 1,
                         a + 1, d + 1, d + 1, d + 1, c + 1, c + 1, c + 1);
        }
    std::fprintf(ddd, "1\n%lld\n", nodes);
    // The grid is 30 units wide for every n, so the spacing shrinks from about 0.1003 at 300 nodes
    // to 0.0250 at 1200.
    const float step = 30.0f / float(n - 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = float(i) * step, y = float(j) * step, z = Height(i, j, n);
            // The slopes are central differences over two steps, and (-dx, -dy, 1) divided by its
            // length is the unit normal of the height field.
            float dx = (Height(i + 1, j, n) - Height(i - 1, j, n)) / (2 * step);
            float dy = (Height(i, j + 1, n) - Height(i, j - 1, n)) / (2 * step);
            float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            std::fprintf(ddd, "%.4f %.4f %.4f %.4f %.4f %.4f\n", x, y, z, -dx / len, -dy / len,
                         1.0f / len);
            std::fprintf(obj, "v %.4f %.4f %.4f\nvn %.4f %.4f %.4f\n", x, y, z, -dx / len,
                         -dy / len, 1.0f / len);
        }
    std::fclose(ddd);
    std::fclose(obj);
}

// Rewrites frame 0 of the grid read from WriteGrid's text (every face a start
// record and three corners: cell (i, j) holds the faces (a, b, d), (a, d, c))
// as one triangle strip per grid row, with the same records.
void GridToStrips(MeshObjectX& mesh, int n) {
    MeshFrame& frame = mesh.Frames[0];
    // A face takes four records, the start and three corners, so corner 1 of face 2 is record 4 *
    // 2 + 1 + 1 = 10.
    auto corner = [&](int face, int k) -> const MeshVertex& {
        return frame.Nodes[4 * face + 1 + k];
    };
    // Finds a grid node in a cell that contains it. The last column and row start no cell, so they
    // are read as the right or upper corners of the cell before: for n = 300, node (299, 0) is
    // corner 1 of face 596.
    auto node = [&](int i, int j) -> const MeshVertex& {
        int ci = std::min(i, n - 2), cj = std::min(j, n - 2);
        int face = 2 * (cj * (n - 1) + ci);
        bool right = i > ci, up = j > cj;
        if (!up)
            return corner(face, right ? 1 : 0);
        // The upper right node d is the last corner of (a, b, d), the upper left node c the last
        // corner of (a, d, c).
        return right ? corner(face, 2) : corner(face + 1, 2);
    };
    MeshFrame strips;
    // Each of the n - 1 rows takes one start record and 2 n nodes: 179,699 records for n = 300,
    // against 715,208 with a fan for each triangle.
    strips.Nodes.Reserve(int64_t(n - 1) * (2 * n + 1));
    MeshVertex start{};
    start.Color = StartStrip;
    // Taken before the Append below, so it is the index of the entry about to be added; it has to
    // fit in a byte.
    start.PaletteIndex = static_cast<uint8_t>(mesh.Palette.Count);
    start.Rgba[0] = start.Rgba[1] = start.Rgba[2] = start.Rgba[3] = 1.0f;
    mesh.Palette.Append(StartStrip);
    for (int j = 0; j + 1 < n; ++j) {
        strips.Nodes.Append(start);
        // Upper node before lower gives the triangles (c, a, d) and then (a, d, b), which have the
        // same diagonal and, as a strip flips every second triangle, the same winding as the
        // faces.
        for (int i = 0; i < n; ++i) {
            strips.Nodes.Append(node(i, j + 1));
            strips.Nodes.Append(node(i, j));
        }
    }
    // node() reads from frame until the last row is done, so the strips are built apart and put in
    // its place only here.
    frame = strips;
}

double FileMegabytes(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? double(st.st_size) / (1024.0 * 1024.0) : 0;
}

// Clearing the slot first keeps an earlier repeat's mesh from passing for a successful load; that
// clearing is part of the measured time. The count comes from the finished triangle list, so fans
// and strips are counted alike.
long long LoadThroughSlot(const std::string& path) {
    ClearObjectSlot(ActiveRenderer->ObjectSlots[0]);
    LoadObjectFile(EngineString(path.c_str()), 0);
    const ObjectSlot& slot = ActiveRenderer->ObjectSlots[0];
    if (!slot.InUse)
        return -1;
    return slot.Surfaces[0].Frames[0].Triangles.Count / 3;
}

long long ReadWholeFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return -1;
    std::vector<char> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // read may return fewer bytes than asked for, so it is repeated. An early end or an error
    // leaves done short, and the result is then -1.
    while (done < bytes.size()) {
        ssize_t r = read(fd, bytes.data() + done, bytes.size() - done);
        if (r <= 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    close(fd);
    return done == bytes.size() ? 0 : -1;
}

long long LoadWithTinyObj(const std::string& path) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str()))
        return -1;
    long long faces = 0;
    // WriteGrid's OBJ holds triangles only, so the sum should be 2 (n - 1)^2, the number
    // LoadThroughSlot reports for the same grid.
    for (const auto& s : shapes)
        faces += static_cast<long long>(s.mesh.num_face_vertices.size());
    return faces;
}

void Print(const char* what, const Figures& f, double megabytes) {
    if (!f.Ok) {
        std::printf("  %-34s FAILED\n", what);
        return;
    }
    std::printf("  %-34s %9.1f ms %9.1f MB peak   (file %.1f MB, %lld faces)\n", what,
                f.Milliseconds, f.PeakMegabytes, megabytes, f.Faces);
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : TempFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CreateMediaResolvers(""); // disk files only
    if (!ConstructRenderer()) {
        std::fprintf(stderr, "no object table\n");
        return 1;
    }
    bool targetsMet = true;
    for (int n : {300, 1200}) {
        const std::string stem = folder + "skerry_bench_grid_" + std::to_string(n);
        const std::string text = stem + "_text.ddd", binary = stem + "_binary.ddd",
                          strips = stem + "_strips.ddd", obj = stem + ".obj";
        WriteGrid(n, text, obj);
        {
            // The inner block ends the mesh's life before the first child is forked.
            MeshObjectX mesh;
            if (!ReadObjectFile(mesh, text.c_str()) ||
                !WriteBinaryObjectFile(mesh, binary.c_str())) {
                std::fprintf(stderr, "could not make the %d grid files\n", n);
                return 1;
            }
            // Changes the mesh itself, so the fan form has to be written before this.
            GridToStrips(mesh, n);
            if (!WriteBinaryObjectFile(mesh, strips.c_str())) {
                std::fprintf(stderr, "could not make the %d strip grid file\n", n);
                return 1;
            }
        }
        // The larger grid has about 16 times the faces and gets fewer repeats.
        const int repeats = n <= 300 ? 7 : 3;
        std::printf("%d x %d grid (best of %d):\n", n, n, repeats);
        Figures floorText = Measure(repeats, [&] { return ReadWholeFile(text); });
        Figures floorBinary = Measure(repeats, [&] { return ReadWholeFile(binary); });
        Figures floorObj = Measure(repeats, [&] { return ReadWholeFile(obj); });
        Figures textLoad = Measure(repeats, [&] { return LoadThroughSlot(text); });
        Figures binaryLoad = Measure(repeats, [&] { return LoadThroughSlot(binary); });
        Figures stripLoad = Measure(repeats, [&] { return LoadThroughSlot(strips); });
        Figures tiny = Measure(repeats, [&] { return LoadWithTinyObj(obj); });
        Print("read text file (floor)", floorText, FileMegabytes(text));
        Print("read binary file (floor)", floorBinary, FileMegabytes(binary));
        Print("read OBJ file (floor)", floorObj, FileMegabytes(obj));
        Print("LoadObjectFile, text form", textLoad, FileMegabytes(text));
        Print("LoadObjectFile, binary form", binaryLoad, FileMegabytes(binary));
        Print("LoadObjectFile, binary strips", stripLoad, FileMegabytes(strips));
        Print("tinyobjloader LoadObj, OBJ", tiny, FileMegabytes(obj));
        // This ratio is best when small, the two speedups when large: with tinyobjloader at 400
        // ms, a text load of 300 ms gives 0.75 and a strip load of 50 ms gives 8.
        double textRatio = textLoad.Milliseconds / tiny.Milliseconds;
        double binarySpeedup = tiny.Milliseconds / binaryLoad.Milliseconds;
        double stripSpeedup = tiny.Milliseconds / stripLoad.Milliseconds;
        std::printf("  text form / tinyobjloader      = %.2f (target <= 1.0)\n", textRatio);
        std::printf("  tinyobjloader / binary form    = %.2f (fans as the text gives them)\n",
                    binarySpeedup);
        std::printf("  tinyobjloader / binary strips  = %.2f (target >= 5.0)\n", stripSpeedup);
        // The Ok flags are needed beside the ratios, because a load with no result has 0 ms and
        // could meet the text target. The fan form only has to load; it has no target of its own.
        targetsMet = targetsMet && textLoad.Ok && binaryLoad.Ok && stripLoad.Ok && tiny.Ok &&
                     textRatio <= 1.0 && stripSpeedup >= 5.0;
        std::remove(text.c_str());
        std::remove(binary.c_str());
        std::remove(strips.c_str());
        std::remove(obj.c_str());
    }
    // A missed target shows only in this line; the exit code is 0 either way.
    std::printf("targets %s\n", targetsMet ? "met" : "NOT met");
    DestroyRenderer();
    DestroyMediaResolvers();
    return 0;
}
