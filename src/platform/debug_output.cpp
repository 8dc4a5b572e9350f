// Debugger detection and the standard error stream.
#include "platform/debug_output.h"

#include <cstdio>
#include <cstring>

// A debugger breaks here to see the text; the barrier keeps the call.
extern "C" __attribute__((noinline)) void SkerryDebuggerText(const char* text) {
    asm volatile("" : : "r"(text) : "memory");
}

void (*DebuggerTextOutput)(const char* text) = SkerryDebuggerText;
bool DebuggerAssumedAttached = false;

// Reads the status file afresh on each call, so a debugger attached or detached during the run is
// noticed. If the file cannot be opened, the answer is false.
bool IsDebuggerAttached() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            const char* p = line + 10;
            while (*p == ' ' || *p == '\t')
                ++p;
            // The first digit is enough: an untraced process shows 0, and a process number has no
            // leading zero.
            attached = *p >= '1' && *p <= '9';
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void SendToDebugger(const char* text) {
    if (!text || !DebuggerTextOutput)
        return;
    // The flag is tested first, so forcing it also skips reading the status file.
    if (DebuggerAssumedAttached || IsDebuggerAttached())
        DebuggerTextOutput(text);
}

void WriteStandardError(const char* text) {
    if (!text)
        return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
