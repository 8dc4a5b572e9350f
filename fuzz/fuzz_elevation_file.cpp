// Fuzz target of the elevation-file reader: the first byte sizes the grid
// (0 to 15), the rest is the file, read from a memory block through a file
// channel (line reading, splitting, number conversion), then the grid's
// range and a smoothing pass. The grid is always sized, so no access fails.
#include "platform/memory_file_name.h"
#include "viewer/elevation_grid.h"
#include "viewer/file_channels.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > UINT32_MAX)
        return 0;
    uint32_t fileSize = static_cast<uint32_t>(size - 1);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(fileSize ? fileSize : 1));
    if (!block)
        return 0;
    if (fileSize)
        std::memcpy(block, data + 1, fileSize);
    if (!RegisterMemoryBlock(block, fileSize)) {
        std::free(block);
        return 0;
    }
    char name[64];
    FormatMemoryFileName(name, sizeof name, block, fileSize);
    ElevationGrid grid;
    SizeElevationGrid(grid, data[0] % 16);
    LoadElevationGrid(grid, name);
    ComputeElevationRange(grid);
    SmoothElevationGrid(grid);
    CloseAllFileChannels();
    UnregisterMemoryBlock(block);
    std::free(block);
    return 0;
}
