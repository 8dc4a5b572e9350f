// The object-store tests' fixture (a private temporary folder and run-log
// capture), GL fakes and fixture builders.
#include "object_test_support.h"

#include "platform/error_log.h"
#include "platform/gl_entries.h"

#include <fstream>
#include <sstream>

// Records GL deletions in one global log and supplies the folder, log reader and byte layouts that
// the object tests build on. Installing the fakes or starting a test empties the log. A derived
// fixture has to destroy whatever still holds GL names before it calls the base TearDown, because
// that resets the GL table and the fakes with it.
GlDeleteLog GlDeletes;

namespace {
void FakeDeleteTextures(int32_t n, const uint32_t* names) {
    // Copies the names, since the caller's array need not outlive the call.
    GlDeletes.TextureCalls.emplace_back(names, names + n);
}
void FakeDeleteBuffers(int32_t n, const uint32_t* names) {
    GlDeletes.BufferCalls.emplace_back(names, names + n);
}
void FakeBindBuffer(uint32_t, uint32_t) {}
} // namespace

void InstallGlDeleteFakes(bool withBuffers) {
    // Resetting first removes buffer entries left by an earlier call, so withBuffers false gives a
    // table without them.
    ResetGlEntries();
    GlDeletes = GlDeleteLog{};
    GlEntries.DeleteTextures = FakeDeleteTextures;
    if (withBuffers) {
        GlEntries.BindBufferARB = FakeBindBuffer;
        GlEntries.DeleteBuffersARB = FakeDeleteBuffers;
    }
}

void ObjectStoreTest::SetUp() {
    Temp = std::make_unique<TestTempFolder>();
    ASSERT_TRUE(Temp->Ok());
    Folder = Temp->Path();
    ResetGlEntries();
    GlDeletes = GlDeleteLog{};
}

void ObjectStoreTest::TearDown() {
    ResetGlEntries();
    Temp.reset();
}

std::string ObjectStoreTest::WriteFile(const std::string& name,
                                       const std::vector<uint8_t>& bytes) const {
    Temp->Write(name, bytes);
    return Temp->File(name);
}

std::string ObjectStoreTest::WriteFile(const std::string& name, const std::string& text) const {
    return WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> ObjectStoreTest::LogLines() const {
    std::ifstream in(ErrorLogPath(), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline meets the end of the file only when the last line lacks its newline: "a\nb"
        // gives "a\n" and "b", and a log that ends in a newline adds no empty entry.
        if (in.eof())
            lines.push_back(line); // a last line without "\n"
        else
            lines.push_back(line + "\n");
    }
    if (!lines.empty() && lines.front() == "Start new log...\n")
        lines.erase(lines.begin());
    return lines;
}

MeshVertex MakeVertex(float x, float y, float z, uint8_t paletteIndex, uint32_t color) {
    MeshVertex v{};
    v.Position[0] = x;
    v.Position[1] = y;
    v.Position[2] = z;
    v.PaletteIndex = paletteIndex;
    v.Color = color;
    return v;
}

std::string SourceName(const ::testing::TestParamInfo<SourceKind>& info) {
    return info.param == SourceKind::Disk ? "Disk" : "Memory";
}

std::string SourceTest::Put(const std::vector<uint8_t>& bytes) {
    if (GetParam() == SourceKind::Disk)
        return WriteFile("fixture" + std::to_string(Files++) + ".ddd", bytes);
    // Held by pointer, so a block stays at its address when the list grows, and it lives until
    // TearDown clears the list.
    Blocks.push_back(std::make_unique<RegisteredBlock>(bytes));
    return Blocks.back()->Name();
}

Bytes DddHeader(double version, int32_t frames, int32_t paletteWords, int32_t texCoords) {
    Bytes b;
    b.I32(13021975).F64(version).I32(frames).I32(paletteWords).I32(texCoords);
    return b;
}

Bytes& V2Node(Bytes& b, float x, float y, float z, uint8_t normal, uint8_t paletteIndex) {
    return b.F32(x).F32(y).F32(z).U8(normal).U8(paletteIndex);
}

std::vector<uint8_t> ExampleDddFile() {
    // The sizes add up as header 24 bytes, palette 4, texture coordinates 3 * 8, node count 4 and
    // nodes 3 * 14, which makes 98.
    Bytes b = DddHeader(2.0, 1, 1, 3);
    b.U32(0x000000FF);
    for (int i = 0; i < 3; ++i)
        b.F32(0.125f * float(i)).F32(0.25f + float(i));
    b.I32(3);
    for (int i = 0; i < 3; ++i)
        V2Node(b, float(i), 2.0f * float(i), 3.0f * float(i), 0, 0);
    return b.Data;
}
