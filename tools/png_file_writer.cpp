// PNG output for the media tools: one libpng write of the whole image, with
// libpng's errors turned into a false result instead of a longjmp out of the
// caller.
#include "png_file_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

struct PngWriteState {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    FILE* File = nullptr;
};

// Everything that may longjmp lives here; no C++ object with a destructor
// is created between setjmp and the last libpng call.
bool WriteRows(PngWriteState& s, const ToolImage& image, png_bytep* rows) {
    if (setjmp(png_jmpbuf(s.Png))) {
        return false;
    }
    png_init_io(s.Png, s.File);
    int colorType = image.Channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(s.Png, s.Info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(s.Png, 9);
    png_write_info(s.Png, s.Info);
    png_write_image(s.Png, rows);
    png_write_end(s.Png, s.Info);
    return true;
}

} // namespace

bool WritePngFile(const std::string& path, const ToolImage& image) {
    if (image.Width <= 0 || image.Height <= 0 || (image.Channels != 3 && image.Channels != 4) ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * image.Channels) {
        std::fprintf(stderr, "png: %s: bad image %dx%dx%d\n", path.c_str(), image.Width,
                     image.Height, image.Channels);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
    }
    PngWriteState s;
    s.File = std::fopen(path.c_str(), "wb");
    if (s.File == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s.Png != nullptr) {
        s.Info = png_create_info_struct(s.Png);
    }
    bool ok = s.Png != nullptr && s.Info != nullptr && WriteRows(s, image, rows.data());
    png_destroy_write_struct(&s.Png, &s.Info);
    ok = (std::fclose(s.File) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "png: cannot write %s\n", path.c_str());
        std::remove(path.c_str());
    }
    return ok;
}
