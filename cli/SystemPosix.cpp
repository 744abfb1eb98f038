// The system's side of ranvel-count on Linux: file names and texts are the bytes as they stand.

#include "cli/System.h"

#include <fcntl.h>

namespace cli {

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

int OpenForReading(const std::string& path) {
    // A folder opens on Linux; it is found by fstat and refused there.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

bool Write(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace cli
