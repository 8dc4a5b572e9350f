// Writes 8-bit RGB or RGBA images as PNG files, for the tools
// that make the viewer's default media.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ToolImage {
    int Width = 0;
    int Height = 0;
    int Channels = 4;            // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> Pixels; // rows top first, Channels bytes per pixel

    ToolImage() = default;
    ToolImage(int width, int height, int channels)
        : Width(width), Height(height), Channels(channels),
          Pixels(static_cast<size_t>(width) * height * channels, 0) {}
    uint8_t* At(int x, int y) {
        return Pixels.data() + (static_cast<size_t>(y) * Width + x) * Channels;
    }
    const uint8_t* At(int x, int y) const {
        return Pixels.data() + (static_cast<size_t>(y) * Width + x) * Channels;
    }
};

// False (with the reason on the standard error) when the file cannot be
// written; a partly written file is removed.
bool WritePngFile(const std::string& path, const ToolImage& image);
