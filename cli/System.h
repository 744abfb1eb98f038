#pragma once
// What ranvel-count needs of the system where Linux and Windows differ. Texts and file names are
// UTF-8 on both; SystemPosix.cpp and SystemWindows.cpp realise it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char** argv);

// The file at the path open for reading, as a file descriptor; -1 with errno set when it cannot
// be opened (EISDIR for a folder).
int OpenForReading(const std::string& path);

// Writes all of the text to stdout or stderr; false with errno set when that fails.
bool Write(std::FILE* stream, std::string_view text);

} // namespace cli
