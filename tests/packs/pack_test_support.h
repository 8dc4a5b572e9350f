// Shared by the pack tests: a byte builder for hand-laid packs, and a fixture
// that runs inside a private temporary folder (also the current folder, so a
// bare request names no file on disk unless the test writes one) with the
// platform's two resolvers made afresh.
#pragma once

#include "packs/media_pack.h"
#include "packwriter/pack_writer.h"
#include "platform/file_stream.h"
#include "platform/memory_file_name.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A pack laid out by hand, field by field.
struct HandPack {
    std::vector<uint8_t> B;

    HandPack& Raw(const std::vector<uint8_t>& bytes) {
        B.insert(B.end(), bytes.begin(), bytes.end());
        return *this;
    }
    HandPack& Raw(const std::string& text) { return Raw(Bytes(text)); }
    HandPack& Fill(std::size_t n, uint8_t value = 0xEE) {
        B.insert(B.end(), n, value);
        return *this;
    }
    HandPack& Byte(uint8_t v) {
        B.push_back(v);
        return *this;
    }
    HandPack& Le32(int32_t v) {
        AppendLe32(B, v);
        return *this;
    }
    // One directory record: NameLength, the name, DataOffset, StoredSize.
    HandPack& Record(const std::string& name, int32_t dataOffset, int32_t storedSize) {
        return Byte(uint8_t(name.size())).Raw(name).Le32(dataOffset).Le32(storedSize);
    }
    HandPack& Footer(int32_t directoryOffset, const std::string& magic = "sbX") {
        return Raw(magic).Le32(directoryOffset);
    }
    int32_t Size() const { return int32_t(B.size()); }
};

// One PackEntryData for contents (int32 UnpackedSize + LZO1X-999 stream).
inline std::vector<uint8_t> EntryData(const std::vector<uint8_t>& contents) {
    std::vector<uint8_t> entry;
    EXPECT_TRUE(CompressPackEntry(contents, entry));
    return entry;
}

inline std::vector<uint8_t> WriterPack(const std::vector<PackInput>& inputs,
                                       PackOffsets offsets = PackOffsets::FromStart,
                                       int64_t startOffset = 0) {
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(BuildMediaPack(inputs, startOffset, offsets, pack, error)) << error;
    return pack;
}

enum class PackBackend { File, Memory };

inline const char* BackendName(PackBackend b) {
    return b == PackBackend::File ? "File" : "Memory";
}

// The name of a test of a case table crossed with both backends:
// "<case Name>_<backend>".
struct CaseAndBackendName {
    template <typename ParamInfo> std::string operator()(const ParamInfo& info) const {
        return std::string(std::get<0>(info.param).Name) + "_" +
               BackendName(std::get<1>(info.param));
    }
};

class PackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        char* cwd = getcwd(nullptr, 0);
        SavedCwd = cwd ? cwd : "/";
        std::free(cwd);
        ASSERT_EQ(chdir(Temp.Path().c_str()), 0);
        CreateMediaResolvers("");
        ASSERT_NE(MediaResolver, nullptr);
        ASSERT_NE(VideoResolver, nullptr);
    }
    void TearDown() override {
        DestroyMediaResolvers();
        ReleasePackBlock();
        EXPECT_EQ(chdir(SavedCwd.c_str()), 0);
    }

    // Points both resolvers at pack, held as the file "pack.db" or as a
    // registered memory block named by its MemoryFileName.
    void UsePack(const std::vector<uint8_t>& pack, PackBackend backend = PackBackend::File) {
        ReleasePackBlock();
        std::string name;
        if (backend == PackBackend::File) {
            Temp.Write("pack.db", pack);
            name = "pack.db";
        } else {
            PackBlock = static_cast<uint8_t*>(std::malloc(pack.size() + 1));
            if (!pack.empty())
                std::memcpy(PackBlock, pack.data(), pack.size());
            PackBlockSize = uint32_t(pack.size());
            EXPECT_TRUE(RegisterMemoryBlock(PackBlock, PackBlockSize));
            char memName[64];
            FormatMemoryFileName(memName, sizeof memName, PackBlock, PackBlockSize);
            name = memName;
        }
        SetMediaPacks(EngineString(name.c_str()), EngineString(name.c_str()));
    }

    void ReleasePackBlock() {
        if (!PackBlock)
            return;
        UnregisterMemoryBlock(PackBlock);
        std::free(PackBlock);
        PackBlock = nullptr;
    }

    int32_t Resolve(const char* name, uint8_t memoryMode = 1) {
        return ResolveMediaFile(memoryMode ? MediaResolver : VideoResolver, name, Result,
                                memoryMode);
    }

    // The whole file that a result names, read as a loader reads it; the
    // second value says whether it opened.
    std::pair<std::vector<uint8_t>, bool> ReadName(const char* name) {
        FileStream stream;
        if (!OpenStreamForRead(stream, name))
            return {{}, false};
        std::vector<uint8_t> bytes(stream.Size);
        int32_t got = ReadStreamAvailable(stream, bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(uint32_t(got), stream.Size);
        return {bytes, true};
    }
    std::pair<std::vector<uint8_t>, bool> ReadResult() { return ReadName(Result); }

    // The files in the temporary folder whose names begin with "sbx".
    std::vector<std::string> ExtractedFiles() const;

    TestTempFolder Temp;
    std::string SavedCwd;
    char Result[PackNameCapacity] = {};
    uint8_t* PackBlock = nullptr;
    uint32_t PackBlockSize = 0;
};

inline std::vector<std::string> PackFixture::ExtractedFiles() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(Temp.Path().c_str())) {
        while (dirent* e = readdir(dir))
            if (std::strncmp(e->d_name, "sbx", 3) == 0)
                names.push_back(e->d_name);
        closedir(dir);
    }
    return names;
}
