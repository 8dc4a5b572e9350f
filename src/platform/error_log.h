// The run log "ErrorLog.txt" in the temporary folder. Start-up restarts it;
// each later line is a separate append (open, seek to the end, write, close),
// tried up to 5 times. The log never follows a symbolic link, and a new log
// file is created exclusively with mode 0600.
//  [X] restart, append, path
//  [ ] no rotation, no size limit
#pragma once
#include <string>

// The log's path: TempFolder() + "ErrorLog.txt".
std::string ErrorLogPath();

// Removes a folder of that name or the old file and writes "Start new log...\n".
bool RestartErrorLog();

// Appends text; refused (false, nothing written) when the log's path is a
// MemoryFileName.
bool AppendErrorLog(const char* text);

// printf-style append, for lines with values in them.
bool AppendErrorLogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
