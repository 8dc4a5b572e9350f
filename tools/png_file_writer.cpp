// PNG output for the media tools: the image encoded by the shared writer
// (image_writers.h), then written whole; a partly written file is removed.
#include "png_file_writer.h"

#include "image_writers.h"

#include <cstdio>

bool WritePngFile(const std::string& path, const ToolImage& image) {
    std::vector<uint8_t> bytes;
    if (image.Width > 0 && image.Height > 0 && (image.Channels == 3 || image.Channels == 4) &&
        image.Pixels.size() == static_cast<size_t>(image.Width) * image.Height * image.Channels)
        bytes = EncodePngPixels(image.Width, image.Height, image.Channels, image.Pixels);
    if (bytes.empty()) {
        std::fprintf(stderr, "png: cannot encode %s (%dx%dx%d)\n", path.c_str(), image.Width,
                     image.Height, image.Channels);
        return false;
    }
    if (!WriteBytesToFile(path, bytes)) {
        std::fprintf(stderr, "png: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
