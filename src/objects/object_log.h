// The run-log texts of the object store, written down once and used only
// through LogObjectText (which appends them with AppendErrorLog).
#pragma once

#include <string>

enum ObjectLogText {
    LogWrongVersion,  // version, upper bound
    LogReadError,     //
    LogMallocError,   //
    LogObjectName,    // the name the reader was given
    LogNoCollections, // the name of the collection file
    ObjectLogTextCount,
};

// The printf format of a text.
const char* ObjectLogFormat(ObjectLogText text);

// The text with its values filled in, as it goes to the run log. text is an
// ObjectLogText (an int, as the last named argument before the values).
std::string FormatObjectLogText(int text, ...);

// Appends the text with its values to the run log.
void LogObjectText(int text, ...);
