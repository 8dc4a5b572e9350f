// Run-time error status: the code of the last failure and the line it was
// set on. Operations report failures here instead of throwing.
//  [X] codes 0, 3, 7, 9 with their texts
//  [ ] no stack of errors: each failure overwrites the last one
#pragma once
#include <cstdint>

enum RunTimeStatusCode : int32_t {
    StatusSuccess = 0,
    StatusNoSuchFile = 3,
    StatusOutOfMemory = 7,
    StatusOutOfBounds = 9,
};

struct RunTimeStatus {
    int32_t ErrorCode = StatusSuccess;
    int32_t ErrorLine = 0;
    int32_t CurrentLine = 0;
};

// The platform's one status record.
extern RunTimeStatus RunStatus;

// ErrorCode = code, ErrorLine = CurrentLine.
void SetRunTimeError(int32_t code);
// Clears the status to success (code 0, line 0).
void ClearRunTimeError();
// "success", "no such file", "out of memory", "out of bounds"; "unknown error" otherwise.
const char* RunTimeErrorText(int32_t code);
