// Run-log restart and append, safe in a shared temporary folder.
#include "platform/error_log.h"

#include "platform/files.h"
#include "platform/memory_file_name.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int AppendAttempts = 5;

// Opens the log for appending, never through a link; a missing log is
// created exclusively, mode 0600. O_NONBLOCK keeps a FIFO at the path from
// blocking the open; anything but a regular file is refused.
int OpenForAppend(const std::string& path) {
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT)
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

std::string ErrorLogPath() {
    return TempFolder() + "ErrorLog.txt";
}

bool RestartErrorLog() {
    std::string path = ErrorLogPath();
    if (IsMemoryFileName(path.c_str()) || !RemovePathNoFollow(path))
        return false;
    int fd = CreateFileExclusive(path);
    if (fd < 0)
        return false;
    static const char start[] = "Start new log...\n";
    bool ok = WriteAllBytes(fd, start, sizeof start - 1);
    close(fd);
    return ok;
}

bool AppendErrorLog(const char* text) {
    std::string path = ErrorLogPath();
    if (!text || IsMemoryFileName(path.c_str()))
        return false;
    std::size_t n = std::strlen(text);
    for (int attempt = 0; attempt < AppendAttempts; ++attempt) {
        int fd = OpenForAppend(path);
        if (fd < 0)
            continue;
        bool ok = WriteAllBytes(fd, text, n);
        close(fd);
        if (ok)
            return true;
    }
    return false;
}

bool AppendErrorLogFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return false;
    }
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return AppendErrorLog(text.data());
}
