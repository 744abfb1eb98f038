// The system's side of ranvel-count on Windows: the arguments come from the wide command line and
// files open by their wide names, so that a name is never squeezed through the system's code page;
// a console shows the UTF-8 output as the characters it stands for.

#include "cli/System.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <io.h>

#include "platform/win32/ConsoleProgram.h"

namespace cli {

std::vector<std::string> Arguments(int, char**) {
    return win32::Utf8Arguments();
}

int OpenForReading(const std::string& path) {
    std::filesystem::path name;
    try {
        name = std::filesystem::path(std::u8string(path.begin(), path.end()));
    } catch (const std::system_error&) { // no UTF-8, so no name Windows could have
        errno = ENOENT;
        return -1;
    }
    const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // Windows refuses to open a folder, and says so as a denied access.
    std::error_code error;
    if (fd < 0 && errno == EACCES && std::filesystem::is_directory(name, error))
        errno = EISDIR;
    return fd;
}

bool Write(std::FILE* stream, std::string_view text) {
    // What the stream holds goes first, in its order.
    if (std::fflush(stream) != 0)
        return false;
    if (const auto written = win32::WriteToConsole(_fileno(stream), text)) {
        if (!*written)
            errno = EIO;
        return *written;
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace cli
