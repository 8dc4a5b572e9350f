// The one way the process ends: EndProgram runs the shut-down hook the
// platform start-up registered, writes "exit" to the standard output and
// exits. An orderly end exits with 0; an end on a failure (a failed start, a
// failed bounds test, a failed allocation, a failed line read) exits with 1.
//  [X] runs once: a call made while the end is under way returns at once
//  [X] a run-time error record in the run log when the debug switch is set
#pragma once
#include <cstdint>

// Called first by EndProgram (the platform's shut-down); null for none.
extern void (*ProgramShutdownHook)();

// True once EndProgram has begun.
bool IsProgramEnding();

// Ends the process with exit code 0, or 1 after MarkProgramFailed.
void EndProgram();

// The coming end reports failure (exit code 1).
void MarkProgramFailed();

// SetRunTimeError(code), MarkProgramFailed, EndProgram.
void EndProgramOnError(int32_t statusCode);
