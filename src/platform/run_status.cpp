// The run-time status record and its texts.
#include "platform/run_status.h"

// Holds the status record and the functions that set, clear and describe it. An error copies its
// line from CurrentLine, which must therefore be up to date before SetRunTimeError is called.
RunTimeStatus RunStatus;

void SetRunTimeError(int32_t code) {
    RunStatus.ErrorCode = code;
    RunStatus.ErrorLine = RunStatus.CurrentLine;
}

void ClearRunTimeError() {
    RunStatus.ErrorCode = StatusSuccess;
    RunStatus.ErrorLine = 0;
}

const char* RunTimeErrorText(int32_t code) {
    switch (code) {
    case StatusSuccess:
        return "success";
    case StatusNoSuchFile:
        return "no such file";
    case StatusOutOfMemory:
        return "out of memory";
    case StatusOutOfBounds:
        return "out of bounds";
    default:
        return "unknown error";
    }
}
