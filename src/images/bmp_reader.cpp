// ReadBmpImage: uncompressed Windows and OS/2 bitmaps of 1, 4, 8, 24 and 32
// bits per pixel (32-bit also with byte-aligned bit-field masks), bottom-up
// or top-down, read row by row through a FileStream. The header is checked
// against the file's size before anything is allocated: the pixel rows must
// lie inside the file.
#include "images/image_decoders.h"

#include "platform/file_stream.h"
#include "platform/memory.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t CoreHeaderBytes = 12; // OS/2 1.x: 16-bit sizes, 3-byte palette
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Filled by ReadLayout and then read by ConvertRow and the row loop; its values count only after
// ReadLayout returned true. The default shifts fit pixels stored as blue, green, red and a fourth
// byte, and bit-field masks replace them.
struct BmpLayout {
    int32_t Width = 0;
    int32_t Height = 0;
    bool TopDown = false;
    int32_t BitsPerPixel = 0;
    uint32_t PixelOffset = 0;
    int64_t RowStride = 0;
    int ShiftR = 16, ShiftG = 8, ShiftB = 0; // 32-bit channel positions
    uint8_t Palette[256][3] = {};            // R, G, B; unlisted entries black
};

// Also bounds the header read: no accepted size exceeds the 124 bytes of ReadLayout's buffer, and
// the smallest, 12, keeps infoSize - 4 from wrapping below zero.
bool IsKnownInfoHeader(uint32_t size) {
    return size == CoreHeaderBytes || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

// The shift of a mask that is exactly one whole byte, or -1.
int ByteMaskShift(uint32_t mask) {
    // A mask of 0x00FF0000 gives 16, while a five-bit mask such as 0xF800 matches no step and
    // gives -1, which makes ReadLayout refuse the file.
    for (int shift = 0; shift <= 24; shift += 8)
        if (mask == 0xFFu << shift)
            return shift;
    return -1;
}

// Reads strictly forward: file header, info header, optional masks, palette. The palette read
// relies on the stream standing right after the masks, so a read added in between would shift the
// colours.
bool ReadLayout(FileStream& s, BmpLayout& L) {
    uint8_t fileHeader[FileHeaderBytes];
    if (ReadStreamAvailable(s, fileHeader, FileHeaderBytes) != int32_t(FileHeaderBytes) ||
        fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return false;
    L.PixelOffset = Le32(fileHeader + 10);
    uint8_t info[124] = {};
    if (ReadStreamAvailable(s, info, 4) != 4)
        return false;
    uint32_t infoSize = Le32(info);
    if (!IsKnownInfoHeader(infoSize) ||
        ReadStreamAvailable(s, info + 4, int32_t(infoSize - 4)) != int32_t(infoSize - 4))
        return false;

    // 64 bits wide so that negating a height of -2147483648 below cannot overflow, and so that the
    // row size products are computed without wrapping.
    int64_t width, height;
    uint32_t planes, compression = CompressionNone, colorsUsed = 0;
    if (infoSize == CoreHeaderBytes) {
        // These fields are unsigned here, so a file with the short header can never count as
        // top-down.
        width = Le16(info + 4);
        height = Le16(info + 6);
        planes = Le16(info + 8);
        L.BitsPerPixel = Le16(info + 10);
    } else {
        width = static_cast<int32_t>(Le32(info + 4));
        height = static_cast<int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        L.BitsPerPixel = Le16(info + 14);
        compression = Le32(info + 16);
        colorsUsed = Le32(info + 32);
    }
    L.TopDown = height < 0;
    if (height < 0)
        height = -height;
    int bpp = L.BitsPerPixel;
    if (planes != 1 || !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32) ||
        !IsAcceptableImageSize(width, height))
        return false;
    L.Width = static_cast<int32_t>(width);
    L.Height = static_cast<int32_t>(height);

    uint32_t masksAfterHeader = 0;
    if (compression == CompressionBitFields && bpp == 32) {
        uint8_t masks[12];
        // Longer headers hold the masks inside themselves at offset 40; the shortest of them, 52
        // bytes, just covers the 12 bytes copied.
        if (infoSize == 40) { // the three masks follow the header
            if (ReadStreamAvailable(s, masks, 12) != 12)
                return false;
            masksAfterHeader = 12;
        } else {
            std::memcpy(masks, info + 40, 12);
        }
        L.ShiftR = ByteMaskShift(Le32(masks));
        L.ShiftG = ByteMaskShift(Le32(masks + 4));
        L.ShiftB = ByteMaskShift(Le32(masks + 8));
        if (L.ShiftR < 0 || L.ShiftG < 0 || L.ShiftB < 0)
            return false;
    } else if (compression != CompressionNone) {
        return false;
    }

    // The rows must lie inside the file, after the headers and the palette.
    L.RowStride = (width * bpp + 31) / 32 * 4;
    int64_t headersEnd = int64_t(FileHeaderBytes) + infoSize + masksAfterHeader;
    // Subtracting in 64 bits makes the room negative when the offset lies past the end of the
    // file, so that case is refused too.
    if (L.PixelOffset < headersEnd ||
        L.RowStride * height > static_cast<int64_t>(s.Size) - L.PixelOffset)
        return false;
    if (bpp <= 8) {
        // A count of zero or one too large for the depth means the full palette: 300 colours at 4
        // bits become 16. The gap before the pixels then limits it: a 1-bit file with a 40-byte
        // header and offset 62 has (62 - 54) / 4 = 2 entries. At most 256 remain, which is what
        // raw holds.
        int64_t entries = colorsUsed == 0 || colorsUsed > (1u << bpp) ? (1u << bpp) : colorsUsed;
        int entryBytes = infoSize == CoreHeaderBytes ? 3 : 4;
        // Entries the offset leaves no room for stay black.
        entries = std::min<int64_t>(entries, (L.PixelOffset - headersEnd) / entryBytes);
        uint8_t raw[256 * 4];
        int32_t want = static_cast<int32_t>(entries * entryBytes);
        if (ReadStreamAvailable(s, raw, want) != want)
            return false;
        for (int64_t i = 0; i < entries; ++i) {
            const uint8_t* e = raw + i * entryBytes;
            L.Palette[i][0] = e[2], L.Palette[i][1] = e[1], L.Palette[i][2] = e[0];
        }
    }
    return true;
}

// Turns one file row into Width RGBA pixels. The input must hold a whole row stride; padding at
// its end is never looked at.
void ConvertRow(const BmpLayout& L, const uint8_t* in, uint8_t* out, int32_t key) {
    for (int32_t x = 0; x < L.Width; ++x, out += 4) {
        uint8_t r, g, b;
        if (L.BitsPerPixel <= 8) {
            int bpp = L.BitsPerPixel;
            int64_t bit = static_cast<int64_t>(x) * bpp;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12, so
            // byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index; x = 2 takes the
            // high half. The mask keeps the index inside the palette.
            int index = (in[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1 << bpp) - 1);
            r = L.Palette[index][0], g = L.Palette[index][1], b = L.Palette[index][2];
        } else if (L.BitsPerPixel == 24) {
            const uint8_t* p = in + static_cast<int64_t>(x) * 3;
            r = p[2], g = p[1], b = p[0];
        } else {
            // Only the three colour bytes are used; the fourth is ignored, so a stored alpha has
            // no effect.
            uint32_t v = Le32(in + static_cast<int64_t>(x) * 4);
            r = uint8_t(v >> L.ShiftR), g = uint8_t(v >> L.ShiftG), b = uint8_t(v >> L.ShiftB);
        }
        // A keyed pixel loses its colour as well as its alpha, and every other pixel becomes fully
        // opaque.
        if (ColorKeyMatches(key, r, g, b)) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            out[0] = r, out[1] = g, out[2] = b, out[3] = 255;
        }
    }
}
} // namespace

// ReadLayout validates the header, then one row buffer is reused to seek, read and convert each
// row. A name that is null or does not open leaves the image as it was; a later failure releases
// it.
bool ReadBmpImage(RgbaImage& image, const char* fileName, int32_t key) {
    FileStream s;
    if (!fileName || !OpenStreamForRead(s, fileName))
        return false;
    BmpLayout L;
    bool ok = ReadLayout(s, L);
    // A null row stands for a refused header as well as a failed allocation, so the next line
    // needs to test only row.
    uint8_t* row = ok ? static_cast<uint8_t*>(AllocateZeroed(L.RowStride, 1)) : nullptr;
    ok = row && ResizeRgbaImage(image, L.Width, L.Height);
    int32_t stride = static_cast<int32_t>(L.RowStride);
    for (int32_t i = 0; ok && i < L.Height; ++i) {
        // The seek starts from PixelOffset for each row, which skips any gap after the palette.
        // File row 0 of a bottom-up image 4 high goes to image row 3.
        ok = SeekStream(s, L.PixelOffset + i * L.RowStride) &&
             ReadStreamAvailable(s, row, stride) == stride;
        if (ok)
            ConvertRow(L, row, PixelAt(image, 0, L.TopDown ? i : L.Height - 1 - i), key);
    }
    if (!ok)
        ReleaseRgbaImage(image);
    ReleaseBlock(row);
    return ok;
}
