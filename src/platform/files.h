// File-system helpers under the readers and the run log. Names may separate
// folders with "/" or "\"; every "\" becomes "/" before the system sees it.
// Files made in the shared temporary folder never follow a symbolic link and
// are created exclusively with mode 0600.
//  [X] path form, existence test, safe remove, exclusive create
//  [ ] no locking between processes
#pragma once
#include <cstdint>
#include <string>

// The name as an operating-system path ("\" turned into "/").
std::string ToSystemPath(const char* name);

// The final component of a name: what follows its last "/" or "\".
const char* FinalNameComponent(const char* name);

// True when the name is an existing file that is not a folder (links followed,
// as for any path the user gives).
bool IsExistingFile(const char* name);

// The temporary folder ($TMPDIR, else /tmp), ending with "/".
std::string TempFolder();

// Removes what is at path without following a link there: a link or file is
// unlinked, a folder removed with its contents. True when nothing is left.
bool RemovePathNoFollow(const std::string& path);

// Creates a new file for writing, exclusively, mode 0600, never through a
// link. Returns the descriptor or -1.
int CreateFileExclusive(const std::string& path);

// Writes all n bytes; false on any short or failed write.
bool WriteAllBytes(int fd, const void* data, std::size_t n);

// The running executable's path (/proc/self/exe), and its folder ending with
// "/"; empty when the system does not tell.
std::string ExecutablePath();
std::string ExecutableFolder();
