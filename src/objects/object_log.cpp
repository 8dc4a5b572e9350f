// The object store's run-log text table and its one entry point.
#include "objects/object_log.h"

#include "platform/error_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
// Indexed by ObjectLogText, so the order must follow the enum, and each call's values must match
// the conversions: LogWrongVersion needs two doubles.
const char* const Formats[ObjectLogTextCount] = {
    "Wrong .ddd version: %.2f. Can use 1.02-%.2f\n", "# read error\n", "# malloc error\n", "%s\n",
    "Object collection files cannot be read: %s\n",
};

std::string FormatList(int text, va_list args) {
    if (text < 0 || text >= ObjectLogTextCount)
        return std::string();
    // Formatting uses up a va_list, so the measuring pass works on a copy and the writing pass on
    // args. For LogObjectName with "a.ddd", n is 6, the buffer holds 7 with the null, and the
    // string keeps 6.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, Formats[text], copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), Formats[text], args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}
} // namespace

// Unlike FormatList, this does no range check; text must be below ObjectLogTextCount.
const char* ObjectLogFormat(ObjectLogText text) {
    return Formats[text];
}

std::string FormatObjectLogText(int text, ...) {
    va_list args;
    va_start(args, text);
    std::string s = FormatList(text, args);
    va_end(args);
    return s;
}

void LogObjectText(int text, ...) {
    va_list args;
    va_start(args, text);
    std::string s = FormatList(text, args);
    va_end(args);
    AppendErrorLog(s.c_str());
}
