#pragma once
// What a console program gets from the system beyond the C runtime, in UTF-8: its arguments
// from the wide command line, and the console written as UTF-16, so that any character of a
// file name or a text survives whatever the system's code page is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The arguments after the program's own name, split by the system's rules.
std::vector<std::string> Utf8Arguments();

// Writes the text to the console when fd is one (true when it was written); nullopt when fd is
// no console but a file or a pipe, which take the bytes as they are.
std::optional<bool> WriteToConsole(int fd, std::string_view utf8);

} // namespace win32
