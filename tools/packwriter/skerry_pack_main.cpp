// skerry-pack: builds a media pack from files, as a file of its own or
// appended to an existing file (an executable, say), with the directory and
// data offsets counted from the start or from the end of the file.
#include "packs/pack_directory.h"
#include "packwriter/pack_writer.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns the command line into one media pack on disk. The arguments are read left to right, and
// each input file is loaded into memory as it is met, so a bad name or unreadable file ends the
// run before the output is opened. After that the output is opened, the pack is built for the
// position it will start at, and it is written in one go. The exit code is 0 on success, 1 on a
// failure and 2 on wrong usage.
const char Usage[] = "usage: skerry-pack [--from-end] [--append] -o OUTPUT [NAME=]FILE...\n"
                     "  Stores each FILE, LZO1X-999 compressed, under NAME (default: the file's\n"
                     "  final name component). Names are bare file names of 1 to 255 bytes.\n"
                     "  --from-end  count the directory and data offsets from the end of OUTPUT\n"
                     "  --append    append the pack to OUTPUT, which must exist; without it\n"
                     "              OUTPUT is created or replaced\n";

// False when the file cannot be opened; an empty file succeeds with zero bytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "skerry-pack: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    bool fromEnd = false, append = false;
    std::string output;
    std::vector<PackInput> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--from-end") {
            fromEnd = true;
        } else if (arg == "--append") {
            append = true;
        } else if (arg == "-o" && i + 1 < argc) {
            // A trailing -o with no value falls through to the unknown option case below.
            output = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fputs(Usage, stderr);
            return 2;
        } else {
            // Splits at the first '=', so "a.png=x=y.png" stores the file x=y.png as a.png. A path
            // that itself holds '=' therefore needs an explicit name before it.
            std::size_t eq = arg.find('=');
            std::string path = eq == std::string::npos ? arg : arg.substr(eq + 1);
            std::string name = eq == std::string::npos ? arg : arg.substr(0, eq);
            if (eq == std::string::npos) {
                // Only a default name loses its directories: "art/a.png" is stored as a.png, while
                // "art/" leaves nothing and is refused below. A name given with '=' keeps its
                // slashes and is refused for them.
                std::size_t slash = name.find_last_of("/\\");
                if (slash != std::string::npos)
                    name = name.substr(slash + 1);
            }
            if (name.empty() || name.size() > 255 || name.find_first_of("/\\") != std::string::npos)
                return Fail("\"" + name + "\": a name is a bare file name of 1 to 255 bytes");
            for (const PackInput& in : inputs)
                if (PackNamesEqual(in.Name.c_str(), name.c_str()))
                    return Fail("\"" + name + "\" is stored twice (names ignore case)");
            PackInput input;
            input.Name = name;
            if (!ReadWholeFile(path, input.Contents))
                return Fail("cannot read " + path);
            inputs.push_back(std::move(input));
        }
    }
    if (output.empty() || inputs.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }

    // The inputs are already in memory, so truncating an output that is also an input loses none
    // of the packed contents.
    int fd = append ? open(output.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)
                    : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail("cannot open " + output + ": " + std::strerror(errno));
    // With --append the size read here is where the pack will begin: behind a 1000-byte file,
    // startOffset is 1000. Only a regular file has a size that can serve as that offset.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Fail(output + " is not a regular file");
    }
    std::vector<uint8_t> pack;
    std::string error;
    if (!BuildMediaPack(inputs, append ? int64_t(st.st_size) : 0,
                        fromEnd ? PackOffsets::FromEnd : PackOffsets::FromStart, pack, error)) {
        close(fd);
        return Fail(error);
    }
    bool ok = WriteAllBytes(fd, pack.data(), pack.size());
    // Closing can report a write error that came late, so its result counts too.
    if (close(fd) != 0)
        ok = false;
    if (!ok)
        return Fail("cannot write " + output);
    std::printf("%s: %zu entries, %zu pack bytes\n", output.c_str(), inputs.size(), pack.size());
    return 0;
}
