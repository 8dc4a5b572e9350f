// PNG (libpng), BMP (by hand) and JPEG (libjpeg) writers into memory.
#include "image_writers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace {
// libpng hands over the encoded file in pieces of varying length. Each is appended to the vector
// that EncodePng registered through png_set_write_fn, so the pieces end up in file order.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered on this side, but libpng expects a flush function beside a custom write
// function.
void NoFlush(png_structp) {}

// Bytes of one stored row: samples per pixel by colour type, times the depth.
size_t PngRowBytes(const PngSpec& spec) {
    const int samples = spec.ColorType == 2   ? 3
                        : spec.ColorType == 4 ? 2
                        : spec.ColorType == 6 ? 4
                                              : 1;
    // Rounds up to whole bytes, since each PNG row starts on a byte boundary: 5 pixels of 4-bit
    // palette indices are 20 bits, (20 + 7) / 8 = 3 bytes.
    return (size_t(spec.Width) * size_t(samples * spec.BitDepth) + 7) / 8;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec) {
    // Surplus bytes in Rows are ignored; too few would make the row pointers below run past its
    // end.
    if (spec.Width <= 0 || spec.Height <= 0 ||
        spec.Rows.size() < PngRowBytes(spec) * size_t(spec.Height))
        return {};
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either creation failed, so this one branch covers both cases.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // rows and palette are built before setjmp, so that they are alive when an error jumps back
    // and their destructors run on return.
    std::vector<png_bytep> rows(static_cast<size_t>(spec.Height));
    std::vector<png_color> palette;
    for (auto& c : spec.Palette)
        palette.push_back({c[0], c[1], c[2]});
    // libpng reports an error in any later call by jumping back here. Whatever part of the file is
    // already in out is dropped, and the caller gets an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, spec.Width, spec.Height, spec.BitDepth, spec.ColorType,
                 spec.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // TransparentColor[0] doubles as the grey value; libpng takes gray or the three colour fields
    // according to the colour type.
    png_color_16 colour{};
    colour.gray = spec.TransparentColor[0];
    colour.red = spec.TransparentColor[0];
    colour.green = spec.TransparentColor[1];
    colour.blue = spec.TransparentColor[2];
    // PaletteAlpha wins if both kinds of transparency are set. It may be shorter than the palette:
    // entries past its end are opaque. The chunk must be set before png_write_info, which writes
    // it.
    if (!spec.PaletteAlpha.empty())
        png_set_tRNS(png, info, spec.PaletteAlpha.data(), int(spec.PaletteAlpha.size()), nullptr);
    else if (spec.HasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &colour);
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < spec.Height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(spec.Rows.data()) + size_t(y) * rowBytes;
    // Takes the whole table of row pointers because an interlaced image goes over the rows in
    // several passes; png_write_image makes those passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodePngPixels(int width, int height, int channels,
                                     const std::vector<uint8_t>& pixels) {
    PngSpec spec;
    spec.Width = width;
    spec.Height = height;
    // Any count other than 4 is taken as RGB. One-channel pixels are then too few for the row
    // size, and EncodePng returns empty.
    spec.ColorType = channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    spec.Rows = pixels;
    return EncodePng(spec);
}

std::vector<uint8_t> EncodeBmp(const BmpSpec& spec) {
    const int bpp = spec.BitsPerPixel;
    // The 12-byte header has 16-bit dimensions, no compression or size fields, and palette entries
    // of 3 bytes instead of 4.
    const bool core = spec.InfoHeaderBytes == 12;
    // BMP rows are padded to a multiple of 4 bytes: 7 pixels at 24 bits are 168 bits, (168 + 31) /
    // 32 * 4 = 24 bytes, 3 of them padding.
    const size_t stride = (size_t(spec.Width) * bpp + 31) / 32 * 4;
    const size_t paletteBytes = spec.Palette.size() * (core ? 3 : 4);
    // Masks follow a 40-byte header as 12 extra bytes. The longer headers hold them at the same
    // place inside the header, so they add nothing to the offset.
    const size_t maskBytes = spec.BitFields && spec.InfoHeaderBytes == 40 ? 12 : 0;
    const uint32_t offset = uint32_t(14 + spec.InfoHeaderBytes + maskBytes + paletteBytes);
    std::vector<uint8_t> out;
    out.push_back('B'), out.push_back('M');
    Put32(out, uint32_t(offset + stride * size_t(spec.Height)));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, uint32_t(spec.InfoHeaderBytes));
    if (core) {
        Put16(out, uint32_t(spec.Width)), Put16(out, uint32_t(spec.Height));
        Put16(out, 1), Put16(out, uint32_t(bpp));
    } else {
        Put32(out, uint32_t(spec.Width));
        Put32(out, uint32_t(spec.TopDown ? -spec.Height : spec.Height));
        Put16(out, 1), Put16(out, uint32_t(bpp));
        Put32(out, spec.BitFields ? 3u : spec.Compression);
        Put32(out, uint32_t(stride * size_t(spec.Height)));
        Put32(out, 2835), Put32(out, 2835);
        Put32(out, uint32_t(spec.Palette.size()));
        Put32(out, 0);
        size_t headerEnd = 14 + size_t(spec.InfoHeaderBytes);
        if (spec.BitFields)
            for (uint32_t m : spec.Masks)
                Put32(out, m);
        // Zero-fills the fields of the longer headers that are not written here: with 124 bytes
        // and masks, out grows from 66 to 138 bytes, where the palette or pixels must start.
        out.resize(std::max(out.size(), headerEnd + maskBytes), 0);
    }
    for (auto& c : spec.Palette) {
        out.push_back(c[2]), out.push_back(c[1]), out.push_back(c[0]);
        if (!core)
            out.push_back(0);
    }
    for (int fileRow = 0; fileRow < spec.Height; ++fileRow) {
        int y = spec.TopDown ? fileRow : spec.Height - 1 - fileRow;
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < spec.Width; ++x) {
            size_t i = size_t(y) * size_t(spec.Width) + size_t(x);
            if (bpp <= 8) {
                size_t bit = size_t(x) * size_t(bpp);
                // The leftmost pixel takes the high bits: at 4 bits, pixel 0 shifts by 4 and pixel
                // 1 by 0. An index must be below 1 << bpp, or its upper bits run into the
                // neighbouring pixel.
                row[bit / 8] |= uint8_t(spec.Pixels[i] << (8 - bpp - bit % 8));
            } else {
                const uint8_t* p = &spec.Pixels[i * 3];
                uint8_t* q = &row[size_t(x) * size_t(bpp / 8)];
                if (bpp == 16) {
                    // Five bits per channel with the top bit clear: (255, 0, 128) gives 31 << 10 |
                    // 0 << 5 | 16 = 0x7C10, stored as 10 7C.
                    uint32_t v = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
                    q[0] = uint8_t(v), q[1] = uint8_t(v >> 8);
                } else if (bpp == 32 && spec.BitFields) {
                    uint32_t v = 0;
                    for (int c = 0; c < 3; ++c) {
                        // The mask's trailing zero bits give the channel's shift, 16 for
                        // 0x00FF0000. The sample is not scaled, so the masks need 8 bits each.
                        uint32_t m = spec.Masks[c];
                        int shift = 0;
                        while (m && !(m & 1))
                            m >>= 1, ++shift;
                        v |= uint32_t(p[c]) << shift;
                    }
                    for (int k = 0; k < 4; ++k)
                        q[k] = uint8_t(v >> (8 * k));
                } else {
                    // Serves 24 bits and 32 bits without masks; in the latter the fourth byte
                    // keeps the zero from the row's initial fill.
                    q[0] = p[2], q[1] = p[1], q[2] = p[0];
                }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& samples, int quality,
                                bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal libjpeg error, so a failure does not come
    // back as an empty vector.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size, libjpeg allocates and grows the memory itself, and the
    // caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first. Quality and progression come
    // after, because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            &samples[size_t(info.next_scanline) * size_t(width) * size_t(components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last data and sets the final buffer and size, so the copy must wait for it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it can also fail
    // itself when the last buffered bytes do not reach the disk.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}
