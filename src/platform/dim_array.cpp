// DIM, bounds test and bounds report of DimArray. The report goes through
// SendToDebugger and WriteStandardError; the failure ends the program with
// status 9 (and exit code 1).
#include "platform/dim_array.h"

#include "platform/debug_output.h"
#include "platform/memory.h"
#include "platform/number_text.h"
#include "platform/program_end.h"
#include "platform/run_status.h"

#include <algorithm>
#include <cstring>

namespace {
int64_t AtLeastOne(int32_t size) {
    return std::max<int64_t>(1, size);
}

// "[" + the value as a real in fixed notation, four wide, no decimals + "]".
void AppendIndex(std::string& line, int32_t value) {
    EngineString text = ConvertRealToFixedText(value, 4, 0);
    line += "[";
    line += text.c_str();
    line += "]";
}
} // namespace

void ReleaseDimStorage(DimArrayHeader& array) {
    ReleaseBlock(array.Elements);
    array = DimArrayHeader{};
}

void ResizeDimStorage(DimArrayHeader& array, std::size_t elementSize, int32_t blockSize,
                      DimRelease release, int32_t size1, int32_t size2, int32_t size3,
                      int32_t size4) {
    bool releasing = size1 <= 0;
    if (releasing)
        size1 = 0;
    int64_t count = int64_t(size1) * AtLeastOne(size2) * AtLeastOne(size3) * AtLeastOne(size4);
    int64_t capacity = array.Capacity;
    if (count > INT32_MAX) {
        // No int32 count can describe it: refused like storage that cannot be had.
        ReleaseDimStorage(array);
        EndProgramOnError(StatusOutOfMemory);
        return;
    }
    if (array.Capacity < count || releasing) {
        if (releasing && release == DimRelease::FreshBlock)
            capacity = blockSize;
        else
            capacity = count == 0 ? 0 : count / blockSize * blockSize + blockSize;
        ReleaseBlock(array.Elements);
        array.Elements = nullptr;
        array.Capacity = 0;
        if (capacity > 0) {
            void* storage = capacity <= INT32_MAX ? AllocateZeroed(capacity, elementSize) : nullptr;
            if (!storage) {
                ReleaseDimStorage(array);
                EndProgramOnError(StatusOutOfMemory);
                return;
            }
            array.Elements = storage;
        }
    } else if (count > 0) {
        std::memset(array.Elements, 0, static_cast<std::size_t>(count) * elementSize);
    }
    array.Size1 = size1;
    array.Size2 = size2;
    array.Size3 = size3;
    array.Size4 = size4;
    // Strides are the plain products of the sizes as passed (int32 arithmetic
    // wraps, as the header's fields do).
    array.Stride1 = size1;
    array.Stride2 = static_cast<int32_t>(int64_t(size1) * size2);
    array.Stride3 = static_cast<int32_t>(int64_t(size1) * size2 * size3);
    array.Count = static_cast<int32_t>(count);
    array.Capacity = static_cast<int32_t>(capacity);
    array.DimensionCount = size4 != 0 ? 4 : size3 != 0 ? 3 : size2 != 0 ? 2 : size1 > 0 ? 1 : 0;
}

int64_t DimElementIndex(const DimArrayHeader& array, int32_t i, int32_t j) {
    if (i < 0)
        i += array.Size1;
    bool fails = !array.Elements || i < 0 || i >= array.Size1 || j < 0 ||
                 (j >= array.Size2 && !(j == 0 && array.Size2 == 0));
    int64_t at = int64_t(i) + int64_t(j) * array.Stride1;
    // A header holds only what a DIM wrote; the storage test guards the rest.
    if (!fails && (at < 0 || at >= array.Capacity))
        fails = true;
    if (fails) {
        ReportArrayBoundsError(array, i, j);
        EndProgramOnError(StatusOutOfBounds);
        return -1;
    }
    return at;
}

std::string ArrayBoundsLine(const DimArrayHeader& array, int32_t i, int32_t j, bool access) {
    std::string line = access ? "access: " : "bounds: ";
    AppendIndex(line, access ? i : array.Size1);
    if (array.Size2 > 0)
        AppendIndex(line, access ? j : array.Size2);
    line += "\n";
    return line;
}

void ReportArrayBoundsError(const DimArrayHeader& array, int32_t i, int32_t j) {
    std::string bounds = ArrayBoundsLine(array, i, j, false);
    std::string access = ArrayBoundsLine(array, i, j, true);
    SendToDebugger(bounds.c_str());
    SendToDebugger(access.c_str());
    WriteStandardError(bounds.c_str());
    WriteStandardError(access.c_str());
}

void ResizeRealArray(RealArray& array, int32_t size1, int32_t size2, int32_t size3, int32_t size4) {
    ResizeDimStorage(array, sizeof(double), 8, DimRelease::FreshBlock, size1, size2, size3, size4);
}
