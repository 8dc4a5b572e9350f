// Extraction of a decoded entry into the shared temporary folder.
#pragma once

#include <cstdint>
#include <string>

// Removes what is at path without following a link, then creates the file
// anew, exclusively, mode 0600, and writes the length bytes of data into it.
// False when it cannot be created or written in full; a partly written file
// is removed again.
bool WritePackTempFile(const std::string& path, const uint8_t* data, int32_t length);
