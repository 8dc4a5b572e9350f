// EndProgram: shut-down hook, "exit" on the standard output, exit code.
#include "platform/program_end.h"

#include "platform/engine_settings.h"
#include "platform/error_log.h"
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
    // With the debug switch set the run log gets the status the run ended on.
    if (EngineSettings.DebugSwitch)
        AppendErrorLogFormat(
            "Run-time error record: code %d (%s), line %d, current line %d\n",
            static_cast<int>(RunStatus.ErrorCode), RunTimeErrorText(RunStatus.ErrorCode),
            static_cast<int>(RunStatus.ErrorLine), static_cast<int>(RunStatus.CurrentLine));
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
