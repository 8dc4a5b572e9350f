// DimArray: the platform's array of up to four dimensions. Element
// (i, j, k, l) lies at i + j * Stride1 + k * Stride2 + l * Stride3. A DIM
// never keeps contents; storage is obtained in whole blocks (8 elements for
// arrays of reals, 64 for the viewer's own element types) and every element
// in use afterwards is zero. A failed element access reports the bounds and
// the indices on the standard error, sets status 9 and ends the program.
//  [X] DIM with block rules, bounds-tested access by one or two indices
//  [ ] access by a third or fourth index: no array of the system needs it
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// The header every DimArray shares, whatever its element type.
struct DimArrayHeader {
    void* Elements = nullptr; // null when the array has no storage
    int32_t Stride1 = 0;
    int32_t Stride2 = 0;
    int32_t Stride3 = 0;
    int32_t Size1 = 0; // 0 = dimension not used
    int32_t Size2 = 0;
    int32_t Size3 = 0;
    int32_t Size4 = 0;
    int32_t Count = 0;          // elements in use
    int32_t DimensionCount = 0; // 0 to 4
    int32_t Capacity = 0;       // elements for which storage exists
};

// How a DIM treats a first dimension of 0 or less.
enum class DimRelease {
    FreeStorage, // the storage is released (the viewer's element types)
    FreshBlock,  // one new zeroed block replaces the storage (arrays of reals)
};

// The DIM of an array of elementSize-byte plain elements. Storage that cannot
// be had (or an element count beyond int32) sets status 7 and ends the
// program; should the end already be under way, the array is left empty.
void ResizeDimStorage(DimArrayHeader& array, std::size_t elementSize, int32_t blockSize,
                      DimRelease release, int32_t size1, int32_t size2, int32_t size3,
                      int32_t size4);

// Releases the storage and zeroes the header.
void ReleaseDimStorage(DimArrayHeader& array);

// The bounds test of an access to [i][j] (a one-index access passes j = 0):
// the element's position in the storage, or -1 after the failure path
// (report, status 9, EndProgram) when the test fails.
int64_t DimElementIndex(const DimArrayHeader& array, int32_t i, int32_t j);

// Writes "bounds: [size1]([size2])\n" and "access: [i]([j])\n" to an attached
// debugger and to the standard error; the second dimension is shown only
// when its size is above 0.
void ReportArrayBoundsError(const DimArrayHeader& array, int32_t i, int32_t j);

// One of the two report lines, its "\n" included: the bounds line, or with
// access set the access line.
std::string ArrayBoundsLine(const DimArrayHeader& array, int32_t i, int32_t j, bool access);

// A DimArray of plain elements of type T. It owns its storage; moving hands
// the storage over, copying is not allowed.
template <typename T> struct DimArray : DimArrayHeader {
    static_assert(std::is_trivially_copyable_v<T>, "DimArray holds plain elements");

    DimArray() = default;
    DimArray(const DimArray&) = delete;
    DimArray& operator=(const DimArray&) = delete;
    DimArray(DimArray&& from) noexcept : DimArrayHeader(from) {
        static_cast<DimArrayHeader&>(from) = DimArrayHeader{};
    }
    DimArray& operator=(DimArray&& from) noexcept {
        if (this != &from) {
            ReleaseDimStorage(*this);
            static_cast<DimArrayHeader&>(*this) = from;
            static_cast<DimArrayHeader&>(from) = DimArrayHeader{};
        }
        return *this;
    }
    ~DimArray() { ReleaseDimStorage(*this); }

    T* Data() const { return static_cast<T*>(Elements); }
};

// Bounds-tested access: the element, or null after the failure path.
template <typename T> T* DimElement(DimArray<T>& array, int32_t i, int32_t j = 0) {
    int64_t at = DimElementIndex(array, i, j);
    return at < 0 ? nullptr : array.Data() + at;
}

// Bounds-tested read: a zeroed element when the test fails.
template <typename T> T GetDimElement(const DimArray<T>& array, int32_t i, int32_t j = 0) {
    int64_t at = DimElementIndex(array, i, j);
    return at < 0 ? T{} : array.Data()[at];
}

// Bounds-tested write: false (nothing written) when the test fails.
template <typename T> bool SetDimElement(DimArray<T>& array, int32_t i, int32_t j, const T& value) {
    int64_t at = DimElementIndex(array, i, j);
    if (at < 0)
        return false;
    array.Data()[at] = value;
    return true;
}

// Arrays of reals: DIM in blocks of 8; a first dimension of 0 or less gives a
// fresh block of 8 zeroed reals.
using RealArray = DimArray<double>;
void ResizeRealArray(RealArray& array, int32_t size1, int32_t size2, int32_t size3, int32_t size4);
