// Resolution of 1 MB and 10 MB pack entries from a pack on disk (a noisy
// terrain PNG and a DDDA-like text of numbers, made here), timed against
// lzo1x_decompress_safe alone on the same streams in the same run. Prints
// both medians and their ratio; resolution should cost at most 1.3 x.
#include "image_writers.h"
#include "packs/media_pack.h"
#include "packs/pack_directory.h"
#include "packwriter/pack_writer.h"
#include "platform/file_stream.h"
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lzo/lzo1x.h>
#include <string>
#include <vector>

namespace {

// The fixed starting state makes every run produce the same images and texts, so results from
// different runs compare the same data.
struct Random {
    uint64_t State = 0x9e3779b97f4a7c15ull;
    uint32_t Next() {
        // The multiplication wraps modulo 2^64 by design. The low bits of such a generator repeat
        // quickly, so only the top 31 are returned.
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(State >> 33);
    }
    // Next() is below 2^31, so the quotient is at least 0 and always less than 1.
    double Unit() { return Next() / 2147483648.0; }
};

// Smoothed lattice noise in octaves: a height field with ridges and valleys.
struct Terrain {
    std::vector<double> Lattice;
    int N = 256;
    explicit Terrain(Random& r) : Lattice(256 * 256) {
        for (double& v : Lattice)
            v = r.Unit();
    }
    // The mask makes the lattice repeat every 256 points and works for negative coordinates too: x
    // = 256 reads column 0 and x = -1 column 255.
    double At(int x, int y) const { return Lattice[std::size_t((y & 255) * N + (x & 255))]; }
    double Smooth(double x, double y) const {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        // This curve is flat at 0 and 1, so the surface shows no creases where lattice cells meet.
        // A fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double a = At(x0, y0) + (At(x0 + 1, y0) - At(x0, y0)) * fx;
        double b = At(x0, y0 + 1) + (At(x0 + 1, y0 + 1) - At(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
    double Height(double x, double y) const {
        double h = 0, amplitude = 1, frequency = 1.0 / 64;
        for (int octave = 0; octave < 6; ++octave) {
            h += amplitude * Smooth(x * frequency, y * frequency);
            amplitude *= 0.5;
            frequency *= 2;
        }
        // The six amplitudes 1, 0.5 and so on to 0.03125 add up to 1.96875, so dividing by 1.97
        // keeps the height between 0 and 1.
        return h / 1.97;
    }
};

// An RGB PNG of a shaded, noisy terrain, width x height pixels.
std::vector<uint8_t> TerrainPng(int width, int height) {
    Random r;
    // The lattice uses up the first 65,536 numbers of r; the pixel noise below continues the same
    // sequence, so the order of the calls decides the image.
    Terrain terrain(r);
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double h = terrain.Height(x, y) + (r.Unit() - 0.5) * 0.06;
            // The noise of up to 0.03 either way can push h out of its range. Clamped, red stays
            // within 60 to 240, green within 120 to 230 and blue within 40 to 130, so the casts to
            // a byte can't overflow.
            h = std::clamp(h, 0.0, 1.0);
            uint8_t* px = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            px[0] = uint8_t(60 + 180 * h);
            px[1] = uint8_t(120 + 110 * (1 - std::fabs(h - 0.5) * 2));
            px[2] = uint8_t(40 + 90 * (1 - h));
        }
    }
    std::vector<uint8_t> png = EncodePngPixels(width, height, 3, pixels);
    // Stopping here also protects TerrainPngOfAbout, which divides by the size of the result.
    if (png.empty()) {
        std::fprintf(stderr, "libpng failed\n");
        std::exit(1);
    }
    return png;
}

// A PNG of about the given size: the side is scaled until it fits.
std::vector<uint8_t> TerrainPngOfAbout(std::size_t bytes) {
    // The first guess assumes two bytes a pixel, which gives a side of 724 for 1 MB.
    double side = std::sqrt(double(bytes) / 2.0);
    std::vector<uint8_t> png;
    for (int attempt = 0; attempt < 4; ++attempt) {
        png = TerrainPng(int(side), int(side));
        // The file size grows roughly with the area, so the side changes by the square root: a
        // file twice too large shrinks it by a factor of 0.71. The fourth image is returned
        // whatever its size.
        side *= std::sqrt(double(bytes) / double(png.size()));
    }
    return png;
}

// A DDDA-like text: a header, then lines of node positions and normals.
std::vector<uint8_t> DddaText(std::size_t bytes) {
    // The generator starts afresh on each call, so the 10 MB text begins with the same bytes as
    // the 1 MB one.
    Random r;
    Terrain terrain(r);
    std::string text = "DDDA 1.1\n# terrain nodes\n";
    char line[160];
    for (int i = 0; text.size() < bytes; ++i) {
        int x = i % 300, y = i / 300;
        double h = terrain.Height(x, y) * 2.1;
        int n = std::snprintf(line, sizeof line, "%.5f %.5f %.5f %.4f %.4f %.4f\n", x * 0.01,
                              y * 0.01, h, r.Unit() * 0.2 - 0.1, r.Unit() * 0.2 - 0.1, 0.98);
        text.append(line, std::size_t(n));
    }
    // The loop stops at or just past the wanted size; the cut makes it exact and may fall in the
    // middle of a line.
    text.resize(bytes);
    return std::vector<uint8_t>(text.begin(), text.end());
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Needs at least one value. Of 15 rounds it takes the true middle, of 60 the upper of the two
// middle ones.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    char folder[] = "/tmp/skerry-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    // Points temporary files at the new folder, so that they go when it is removed at the end; set
    // before any pack work starts.
    setenv("TMPDIR", folder, 1);

    std::printf("making the entries...\n");
    std::vector<PackInput> inputs = {
        {"terrain_1mb.png", TerrainPngOfAbout(1 << 20)},
        {"terrain_1mb.ddd", DddaText(1 << 20)},
        {"terrain_10mb.png", TerrainPngOfAbout(10 << 20)},
        {"terrain_10mb.ddd", DddaText(10 << 20)},
    };
    std::vector<uint8_t> pack;
    std::string error;
    if (!BuildMediaPack(inputs, 0, PackOffsets::FromStart, pack, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string packPath = std::string(folder) + "/bench.db";
    if (!WriteBytesToFile(packPath, pack)) {
        std::fprintf(stderr, "cannot write %s\n", packPath.c_str());
        RemovePathNoFollow(folder);
        return 1;
    }

    MediaPackResolver resolver;
    std::snprintf(resolver.PackName, sizeof resolver.PackName, "%s", packPath.c_str());
    char result[PackNameCapacity];
    std::printf("%-17s %9s %9s %11s %10s %7s %10s\n", "entry", "unpacked", "stored", "resolve ms",
                "decode ms", "ratio", "(read ms)");
    bool withinTarget = true;
    // The last four bytes of the pack hold the offset of its directory. The walk below relies on
    // the records standing in the order of inputs.
    std::size_t record = std::size_t(LoadLe32(&pack[pack.size() - 4])); // the directory
    for (const PackInput& input : inputs) {
        // The entry's stored bytes, found through its directory record.
        record += 1 + input.Name.size();
        std::size_t at = std::size_t(LoadLe32(&pack[record]));
        std::size_t storedSize = std::size_t(LoadLe32(&pack[record + 4]));
        record += 8;
        // The stored block has four bytes ahead of the LZO stream, so the stream starts four bytes
        // later and is four shorter than the stored size.
        const uint8_t* stream = pack.data() + at + 4;
        lzo_uint streamLength = storedSize - 4;
        std::vector<uint8_t> output(input.Contents.size());
        // Entries above 4 MB get 15 rounds, the 1 MB ones 60.
        int rounds = input.Contents.size() > (4u << 20) ? 15 : 60;

        std::vector<double> resolve, decode, read;
        for (int round = 0; round < rounds; ++round) {
            // The three alternate, so that all see the same machine state.
            auto t0 = std::chrono::steady_clock::now();
            // Goes in as the room in output and comes back as the bytes written, so it is set
            // again each round.
            lzo_uint length = output.size();
            int rc = lzo1x_decompress_safe(stream, streamLength, output.data(), &length, nullptr);
            auto t1 = std::chrono::steady_clock::now();
            if (rc != LZO_E_OK || length != input.Contents.size()) {
                std::fprintf(stderr, "bare decode failed\n");
                return 1;
            }
            decode.push_back(Seconds(t0, t1));

            DropResolverResult(&resolver); // the previous block's release is not timed
            resolver.Enabled = 1;
            auto t2 = std::chrono::steady_clock::now();
            int32_t found = ResolveMediaFile(&resolver, input.Name.c_str(), result, 1);
            auto t3 = std::chrono::steady_clock::now();
            // The comparison with the original contents comes after t3, so the check is not part
            // of the resolve time.
            if (found != 1 || std::memcmp(resolver.CachedData, input.Contents.data(),
                                          input.Contents.size()) != 0) {
                std::fprintf(stderr, "resolution failed\n");
                return 1;
            }
            resolve.push_back(Seconds(t2, t3));

            // Where the difference goes: reading the stored bytes alone.
            auto t4 = std::chrono::steady_clock::now();
            // Opening, seeking, allocating and closing all fall between t4 and t5, so the figure
            // covers more than the read call.
            FileStream file;
            std::vector<uint8_t> stored;
            if (OpenStreamForRead(file, packPath.c_str()) && SeekStream(file, int64_t(at))) {
                stored.resize(storedSize);
                ReadStreamAvailable(file, stored.data(), int32_t(storedSize));
            }
            CloseStream(file);
            auto t5 = std::chrono::steady_clock::now();
            read.push_back(Seconds(t4, t5));
        }
        double r = Median(resolve), d = Median(decode);
        // With a decode median of 10 ms, resolving may take up to 13 ms. One entry over its limit
        // makes the final verdict "NOT met".
        withinTarget = withinTarget && r <= 1.3 * d;
        std::printf("%-17s %9zu %9zu %11.3f %10.3f %7.2f %10.3f\n", input.Name.c_str(),
                    input.Contents.size(), storedSize, r * 1e3, d * 1e3, r / d, Median(read) * 1e3);
    }
    // Releases the block of the last round, which no later pass of the loop drops.
    DropResolverResult(&resolver);
    RemovePathNoFollow(folder);
    std::printf("target (resolve <= 1.3 x decode): %s\n", withinTarget ? "met" : "NOT met");
    return 0;
}
