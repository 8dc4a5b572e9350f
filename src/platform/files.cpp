// Path form, existence test and the safe create/remove used in the
// temporary folder.
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Turns names with either separator into system paths and supplies the steps for temporary output:
// find the folder, clear the path, create the file, write it in full. The functions share no state
// and report failure through false, -1 or an empty string. RemovePathNoFollow belongs before
// CreateFileExclusive when something may already be there, since the exclusive open fails on an
// existing entry. A null name becomes an empty path.
std::string ToSystemPath(const char* name) {
    std::string path = name ? name : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The name must not be null. The result points into it, so it lives no longer than the name;
// "a\b/c.txt" gives "c.txt", and a trailing separator gives an empty string.
const char* FinalNameComponent(const char* name) {
    const char* last = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            last = p + 1;
    return last;
}

bool IsExistingFile(const char* name) {
    if (!name || !*name)
        return false;
    struct stat st;
    return stat(ToSystemPath(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = (dir && *dir) ? ToSystemPath(dir) : std::string("/tmp");
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

namespace {
int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
    // The depth-first walk reports a folder as FTW_DP after its contents, when rmdir can succeed.
    // An entry already gone counts as removed; -1 stops the walk.
    int rc = (type == FTW_DP) ? rmdir(path) : unlink(path);
    return rc == 0 || errno == ENOENT ? 0 : -1;
}
} // namespace

bool RemovePathNoFollow(const std::string& path) {
    struct stat st;
    // lstat describes a link itself, so a link to a folder is unlinked below and its target is
    // left alone.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

int CreateFileExclusive(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WriteAllBytes(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        // An interrupted write has stored nothing, so the same bytes are tried again.
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string ExecutablePath() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path silently, so a result that fills the buffer counts as a failure.
    if (n <= 0 || std::size_t(n) >= path.size())
        return std::string();
    path.resize(std::size_t(n));
    return path;
}

std::string ExecutableFolder() {
    std::string path = ExecutablePath();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
