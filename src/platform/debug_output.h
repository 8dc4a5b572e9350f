// Text for the people watching the program: the standard error stream and an
// attached debugger. Linux has no debugger text channel, so SendToDebugger
// hands the text to DebuggerTextOutput, a function a debugger can break on,
// and only while a tracer is attached (TracerPid in /proc/self/status).
//  [X] standard error unchanged and flushed; debugger detection
//  [ ] no debugger channel beyond the break point
#pragma once

// True while a debugger (any tracer) is attached to the process.
bool IsDebuggerAttached();

// Gives the text to an attached debugger; nothing when none is attached.
void SendToDebugger(const char* text);

// Where SendToDebugger hands its text; does nothing itself. Tests may
// replace the pointer to see what would reach a debugger.
extern void (*DebuggerTextOutput)(const char* text);
// Forces SendToDebugger to treat a debugger as attached (tests only).
extern bool DebuggerAssumedAttached;

// Writes the text unchanged to the standard error stream and flushes it.
void WriteStandardError(const char* text);
