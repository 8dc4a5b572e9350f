// Pack layout and LZO1X-999 compression for the media-pack writer.
#include "packwriter/pack_writer.h"

#include <climits>
#include <lzo/lzo1x.h>

namespace {
bool FitsInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}
} // namespace

void AppendLe32(std::vector<uint8_t>& bytes, int32_t value) {
    // Shifting the unsigned value gives the two's complement bytes of a negative offset: -2 is
    // stored as FE FF FF FF.
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An entry is the unpacked size in 4 bytes followed by the LZO stream. On failure entry is left
// empty.
bool CompressPackEntry(const std::vector<uint8_t>& contents, std::vector<uint8_t>& entry) {
    entry.clear();
    if (contents.size() > INT32_MAX || lzo_init() != LZO_E_OK)
        return false;
    // Worst case of LZO1X for incompressible data: n + n / 16 + 64 + 3.
    std::vector<uint8_t> stream(contents.size() + contents.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_999_MEM_COMPRESS);
    // Goes in as the room in stream and comes back as the number of bytes written.
    lzo_uint length = stream.size();
    // The 4 extra bytes are the size prefix, which the stored size also counts.
    if (lzo1x_999_compress(contents.data(), contents.size(), stream.data(), &length, work.data()) !=
            LZO_E_OK ||
        !FitsInt32(int64_t(length) + 4))
        return false;
    AppendLe32(entry, static_cast<int32_t>(contents.size()));
    entry.insert(entry.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

bool BuildMediaPack(const std::vector<PackInput>& inputs, int64_t startOffset, PackOffsets offsets,
                    std::vector<uint8_t>& pack, std::string& error) {
    pack.clear();
    struct Placed {
        int64_t Position; // from the start of the file
        int32_t StoredSize;
    };
    std::vector<Placed> placed;
    for (const PackInput& input : inputs) {
        // The directory stores the length in one byte, and a zero length marks its end, so an
        // empty name would cut the directory short.
        if (input.Name.empty() || input.Name.size() > 255) {
            error = "entry name must be 1 to 255 bytes: \"" + input.Name + "\"";
            return false;
        }
        std::vector<uint8_t> entry;
        if (!CompressPackEntry(input.Contents, entry)) {
            error = "cannot compress \"" + input.Name + "\" (too large?)";
            return false;
        }
        // The position is taken before the entry is appended, while pack.size() is still its
        // start.
        placed.push_back({startOffset + int64_t(pack.size()), static_cast<int32_t>(entry.size())});
        pack.insert(pack.end(), entry.begin(), entry.end());
    }

    int64_t directoryPosition = startOffset + int64_t(pack.size());
    // The 1 is the closing zero byte; each entry adds its length byte, its name and two 32-bit
    // numbers.
    int64_t directoryBytes = 1;
    for (const PackInput& input : inputs)
        directoryBytes += 1 + int64_t(input.Name.size()) + 8;
    // The last 7 bytes are the three-letter tag and the directory's offset. The size must be known
    // before any offset is written, as offsets from the end depend on it.
    int64_t fileSize = directoryPosition + directoryBytes + 7;
    // From the end, an offset is the position less the file size.
    int64_t base = offsets == PackOffsets::FromEnd ? fileSize : 0;
    // Every stored position lies between these two ends, so checking them covers all.
    if (startOffset < 0 || !FitsInt32(startOffset - base) || !FitsInt32(fileSize - base)) {
        error = "the pack's offsets do not fit 32 bits";
        return false;
    }

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        pack.push_back(static_cast<uint8_t>(inputs[i].Name.size()));
        pack.insert(pack.end(), inputs[i].Name.begin(), inputs[i].Name.end());
        // With startOffset 100 and one entry "a" of 20 stored bytes, the directory is at 120 and
        // the file ends at 120 + 11 + 7 = 138. From the end, the entry's offset is -38 and the
        // directory's -18.
        AppendLe32(pack, static_cast<int32_t>(placed[i].Position - base));
        AppendLe32(pack, placed[i].StoredSize);
    }
    pack.push_back(0);
    pack.insert(pack.end(), {'s', 'b', 'X'});
    AppendLe32(pack, static_cast<int32_t>(directoryPosition - base));
    return true;
}
