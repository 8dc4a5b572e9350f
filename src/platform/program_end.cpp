// EndProgram: shut-down hook, "exit" on the standard output, exit code.
#include "platform/program_end.h"

#include "platform/run_status.h"

#include <cstdio>
#include <cstdlib>

void (*ProgramShutdownHook)() = nullptr;

namespace {
bool Ending = false;
bool Failed = false;
} // namespace

bool IsProgramEnding() { return Ending; }

void MarkProgramFailed() { Failed = true; }

void EndProgram() {
    if (Ending)
        return;
    Ending = true;
    if (ProgramShutdownHook)
        ProgramShutdownHook();
    std::fputs("exit\n", stdout);
    std::fflush(stdout);
    std::exit(Failed ? 1 : 0);
}

void EndProgramOnError(int32_t statusCode) {
    SetRunTimeError(statusCode);
    MarkProgramFailed();
    EndProgram();
}
