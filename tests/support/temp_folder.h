// A private temporary folder for one test: made under the TMPDIR the test
// process started with (else /tmp), set as TMPDIR while it lives, so that
// everything the code under test puts in "the temporary folder" lands here,
// and removed with all its contents afterwards.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TestTempFolder {
  public:
    TestTempFolder() {
        const char* base = std::getenv("TMPDIR");
        HadTmpdir = base != nullptr;
        if (base)
            SavedTmpdir = base;
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/skerry-test-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (mkdtemp(name.data()))
            Root = name.data();
        setenv("TMPDIR", Root.c_str(), 1);
    }
    ~TestTempFolder() {
        if (HadTmpdir)
            setenv("TMPDIR", SavedTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        if (!Root.empty())
            RemovePathNoFollow(Root);
    }
    TestTempFolder(const TestTempFolder&) = delete;
    TestTempFolder& operator=(const TestTempFolder&) = delete;

    bool Ok() const { return !Root.empty(); }
    const std::string& Path() const { return Root; }
    // A path inside the folder.
    std::string File(const std::string& name) const { return Root + "/" + name; }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) const {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

  private:
    std::string Root;
    std::string SavedTmpdir;
    bool HadTmpdir = false;
};

// The whole contents of a file (empty when it cannot be read).
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}
