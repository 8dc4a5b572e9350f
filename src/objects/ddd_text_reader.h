// The "DDDA" text form of .ddd files: tokens, numbers read as atof reads
// them and held as float32, the parsed model (DddaModel) and its conversion
// into the frames of a MeshObject (one triangle fan per face).
#pragma once

#include "objects/mesh_types.h"
#include "platform/file_stream.h"

#include <bit>
#include <cstdint>
#include <memory>

constexpr int32_t DddaTokenCapacity = 1024; // 1023 bytes and the NUL

// v with its sign bit inverted (0.0 gives -0.0): how both .ddd forms turn a
// stored v into the v that is drawn.
inline float FlipSignBit(float v) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(v) ^ 0x80000000u);
}

struct DddaTexCoord {
    float U, V;
};

struct DddaNode {
    float X, Y, Z;
    float NX, NY, NZ; // 0 when the version gives nodes no normals
};

// One face: its colour (truncated components) and its corners, which stand
// at FirstCorner .. FirstCorner + CornerCount - 1 of the model's NodeIndices
// and TexCoordIndices.
struct DddaFace {
    int32_t Red, Green, Blue;
    int32_t FirstCorner;
    int32_t CornerCount;
};

struct DddaFrame {
    GrowArray<DddaNode> Nodes;
};

// The parsed text, entries in text order.
struct DddaModel {
    char TokenBuffer[DddaTokenCapacity] = {};
    GrowArray<DddaFace> Faces;
    GrowArray<DddaTexCoord> TexCoords;
    GrowArray<DddaFrame> Frames;
    GrowArray<int32_t> NodeIndices;     // the corners of all faces, face after face
    GrowArray<int32_t> TexCoordIndices; // likewise
    bool OutOfMemory = false;           // the last read failed for want of memory
};

// Releases every list of the model.
void ReleaseDddaModel(DddaModel& model);

// The text being read: a byte cursor over a FileStream's input, a memory
// block read in place or a disk file read in blocks.
struct DddaInput {
    FileStream* Stream = nullptr;
    const uint8_t* Next = nullptr;
    const uint8_t* End = nullptr;
    uint32_t Consumed = 0; // input bytes before End that are no longer buffered
    uint32_t Size = 0;
    bool TokenTooLong = false; // a token of more than 1023 bytes was met
    std::unique_ptr<uint8_t[]> Buffer;
};

// Starts reading an open stream from its current position.
bool StartDddaInput(DddaInput& input, FileStream& stream);

// Reads the next token into the model's TokenBuffer; its length, or -1 when
// the input ended before a token began.
int32_t ReadDddaToken(DddaModel& model, DddaInput& input);

// The next token's value (atof's decimal rules, held as float32); 0 when the
// input ended before a token began.
float ReadDddaNumber(DddaModel& model, DddaInput& input);

// The value of a token by atof's decimal rules, as float32.
float DddaTokenValue(const char* token);

// A count, component or index: the float truncated toward zero, or
// -2147483648 outside the 32-bit range.
int32_t TruncateDddaNumber(float value);

// Parses the text named by name (a path or a MemoryFileName) into the model.
// False when it does not open, holds no "DDDA" first token, has a version
// above 1.1, breaks an index limit, holds a token of more than 1023 bytes,
// promises more missing items at its end than it has bytes, or memory ran
// out (OutOfMemory set).
bool ReadDddaFile(DddaModel& model, const char* name);

// Replaces the object's content with the model's frames, one start record
// and the corner records of each face in every frame, and the palette built
// from their colours. False when memory ran out.
bool BuildMeshFromDdda(const DddaModel& model, MeshObject& object);
