// Shared helpers of the object-store tests: a private temporary folder per
// test (so the run log and fixtures never meet another test's), counting GL
// fakes, byte builders for binary fixtures and small mesh builders.
#pragma once

#include "objects/mesh_types.h"
#include "objects/object_table.h"
#include "support/registered_block.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Counts what the object store asks GL to delete.
struct GlDeleteLog {
    std::vector<std::vector<uint32_t>> TextureCalls; // one entry per glDeleteTextures
    std::vector<std::vector<uint32_t>> BufferCalls;  // one entry per glDeleteBuffersARB
};
extern GlDeleteLog GlDeletes;

// Installs counting fakes for texture deletion and, when withBuffers, for the
// buffer-object entry points too; clears the log.
void InstallGlDeleteFakes(bool withBuffers);

// A test with its own TMPDIR (the run log's folder) and a clean GL table.
class ObjectStoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the test's folder.
    std::string PathOf(const std::string& name) const { return Folder + "/" + name; }
    // Writes bytes into the test's folder and returns the path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteFile(const std::string& name, const std::string& text) const;
    // The run-log lines written since the test began (the start line of a
    // restarted log excluded), each with its "\n".
    std::vector<std::string> LogLines() const;

    std::string Folder;

  private:
    std::unique_ptr<TestTempFolder> Temp;
};

// An object-store test with the renderer's object table made afresh.
class RendererTest : public ObjectStoreTest {
  protected:
    void SetUp() override {
        ObjectStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ConstructRenderer());
    }
    void TearDown() override {
        DestroyRenderer();
        ObjectStoreTest::TearDown();
    }
};

// Little-endian byte builder for binary fixtures.
struct Bytes {
    std::vector<uint8_t> Data;
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U32(uint32_t v) { return Raw(&v, 4); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    Bytes& Raw(const void* p, std::size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        Data.insert(Data.end(), b, b + n);
        return *this;
    }
};

// A record at (x, y, z) with the given palette index and colour.
MeshVertex MakeVertex(float x, float y, float z, uint8_t paletteIndex = 0, uint32_t color = 0);

// Where a fixture is read from: a file in the test's folder or a registered
// memory block.
enum class SourceKind { Disk, Memory };
std::string SourceName(const ::testing::TestParamInfo<SourceKind>& info);

// A fixture test run once per source kind. Put() makes the bytes readable
// and returns the name to open; the source lives until the test ends.
class SourceTest : public ObjectStoreTest, public ::testing::WithParamInterface<SourceKind> {
  protected:
    std::string Put(const std::vector<uint8_t>& bytes);
    std::string Put(const std::string& text) {
        return Put(std::vector<uint8_t>(text.begin(), text.end()));
    }
    void TearDown() override {
        Blocks.clear();
        ObjectStoreTest::TearDown();
    }

  private:
    std::vector<std::unique_ptr<RegisteredBlock>> Blocks;
    int Files = 0;
};

// The header of a binary .ddd file.
Bytes DddHeader(double version, int32_t frames, int32_t paletteWords, int32_t texCoords);
// A version-2.0 node.
Bytes& V2Node(Bytes& b, float x, float y, float z, uint8_t normal, uint8_t paletteIndex);
// The 98-byte example: version 2.0, one palette word 0xFF, three texture
// coordinates (0.125 i, 0.25 + i), one frame of three nodes with normal and
// palette index 0 at (i, 2i, 3i).
std::vector<uint8_t> ExampleDddFile();
