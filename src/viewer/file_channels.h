// The platform's eight numbered file channels for reading text files, whose
// names go through the media resolver (a file on disk, else the entry of the
// media pack), with the text helpers their readers use.
//  [X] mode 1: an existing file opened for reading, line by line
//  [ ] no writing modes (refused with status 3 and one run-log line)
//  A channel that opens a media-pack entry reads its own copy of the entry,
//  so a later resolution through the resolver cannot pull the block away.
#pragma once
#include "platform/engine_string.h"
#include "platform/grow_array.h"

#include <cstdint>

constexpr int32_t FileChannelCount = 8;

// The lowest channel with no file open, or -1 when all 8 are open.
int32_t FindFreeFileChannel();

// Opens the named file on the channel (closing what it held). False with
// status 3 when the name does not resolve or cannot be opened, status 7 for
// a channel outside 0 to 7, status 3 for a mode other than 1.
bool OpenChannelOnFile(int32_t channel, const EngineString& name, int32_t mode);

// The next text line without its line end ("\n", and a "\r" before it).
// With no line left the status becomes 3 and the program ends (exit code 1);
// should the end already be under way, false.
bool ReadChannelLine(int32_t channel, EngineString& line);

// True when the channel has no further byte to read (or is not open).
bool IsChannelAtEnd(int32_t channel);

bool IsChannelOpen(int32_t channel);

// Closes the channel; the status becomes 0. Status 7 for a channel outside
// 0 to 7.
void ReleaseFileChannel(int32_t channel);

// Closes every channel: disk files are closed, copies of pack entries freed.
void CloseAllFileChannels();

// Splits text at every occurrence of separator into parts (emptied first);
// flag 0 keeps an empty text between two separators, any other flag drops
// empty texts. The result is the number of parts. An empty separator gives
// the whole text as one part.
int32_t SplitText(const EngineString& text, GrowArray<EngineString>& parts, const char* separator,
                  int32_t flag);

// atof rules: leading blanks skipped, the longest prefix that forms a number,
// 0 when there is none.
double ConvertStringToReal(const EngineString& text);
// atoi rules, with values beyond int32 held at its limits.
int32_t ConvertStringToInt(const EngineString& text);
