// Filling the elevation grid from its text file through a file channel.
#include "platform/run_status.h"
#include "viewer/elevation_grid.h"
#include "viewer/file_channels.h"

double LoadElevationGrid(ElevationGrid& grid, const EngineString& fileName) {
    int32_t channel = FindFreeFileChannel();
    if (!OpenChannelOnFile(channel, fileName, 1))
        return 0.0;
    EngineString line;
    GrowArray<EngineString> parts;
    for (int64_t i = 0; i <= grid.Size; ++i) {
        for (int64_t j = 0; j <= grid.Size; ++j) {
            // A short file ends the fill, not the program: the cells read so
            // far keep their values, the rest stay as they were.
            if (IsChannelAtEnd(channel)) {
                ReleaseFileChannel(channel);
                SetRunTimeError(StatusNoSuchFile);
                return 0.0;
            }
            if (!ReadChannelLine(channel, line))
                return 0.0;
            if (SplitText(line, parts, ",", 0) != 3)
                continue;
            GridCell* cell = DimElement(grid.Cells, int32_t(i), int32_t(j));
            if (!cell)
                return 0.0; // the failed test is ending the program
            cell->X = ConvertStringToReal(parts[0]);
            cell->Y = ConvertStringToReal(parts[1]);
            int32_t z = ConvertStringToInt(parts[2]);
            cell->Z = z < 0 ? 0 : z;
        }
    }
    ReleaseFileChannel(channel);
    return 0.0;
}
