// NormalTable: the fixed table of 162 unit normals that a binary .ddd node
// names by index, and the search for the entry nearest to a normal.
#pragma once
#include <cstdint>

constexpr int32_t NormalTableSize = 162;

extern const float NormalTable[NormalTableSize][3];

// The index of the entry nearest to (x, y, z) (largest dot product; the
// first such entry, so a zero normal gives 0).
uint8_t NearestNormalIndex(float x, float y, float z);
