// Recovery files: their names, the numbering within a second, the places in turn, and counting
// them. What the system does for them is in RecoveryFilePosix.cpp and RecoveryFileWindows.cpp.

#include "platform/RecoveryFile.h"

#include <algorithm>
#include <array>

#include "platform/RecoverySystem.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".recovered";
// Room for the stamp and the suffix within a file name's 255 bytes.
constexpr std::size_t kLongestName = 200;
// What no file name may hold on one system or another.
constexpr std::string_view kNoNameHolds = "/\\:*?\"<>|";
// The names Windows gives its devices, with or without an extension.
constexpr std::array<std::string_view, 22> kDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool IsDeviceName(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    return std::any_of(kDeviceNames.begin(), kDeviceNames.end(), [&](std::string_view device) {
        return std::equal(stem.begin(), stem.end(), device.begin(), device.end(),
                          [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; });
    });
}

// The name as one file name on any system: no folder separator or character a name cannot hold,
// not hidden, no device's, not cut inside a UTF-8 sequence.
std::string FileNamePart(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const bool held =
            static_cast<unsigned char>(c) >= 0x20 && kNoNameHolds.find(c) == std::string_view::npos;
        out.push_back(held ? c : '_');
    }
    if (out.size() > kLongestName) {
        std::size_t cut = kLongestName;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    if (out.empty() || out.front() == '.' || IsDeviceName(out))
        out.insert(out.begin(), '_');
    return out;
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    char text[32] = "";
    if (recovery::LocalTime(when, local))
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::vector<fs::path> RecoveryFolders(std::string_view program) {
    std::vector<fs::path> folders;
    if (auto first = RecoveryFolder(program))
        folders.push_back(std::move(*first));
    for (fs::path& place : recovery::LaterPlaces(program))
        if (std::find(folders.begin(), folders.end(), place) == folders.end())
            folders.push_back(std::move(place));
    return folders;
}

RecoveryWrite WriteRecoveryFile(const fs::path& folder, std::string_view name, std::time_t when,
                                std::string_view bytes) {
    const auto failed = [](const fs::path& where, int code) {
        return RecoveryWrite{{}, PathText(where) + ": " + recovery::ErrorText(code), where, code};
    };
    if (const int code = recovery::MakeUsersFolder(folder))
        return failed(folder, code);
    const std::string base = FileNamePart(name) + "." + Stamp(when);
    for (int n = 1; n < 100; ++n) {
        // A second ending within the same second gets a number of its own.
        std::string fileName = base;
        if (n > 1)
            fileName.append("-").append(std::to_string(n));
        fileName.append(kSuffix);
        const fs::path file = folder / recovery::PathOf(fileName);
        const int code = recovery::WritePrivateFile(file, bytes);
        if (code == 0)
            return {file, {}, {}, 0};
        if (code != recovery::kNameTaken)
            return failed(file, code);
    }
    return failed(folder / recovery::PathOf(base), recovery::kNameTaken);
}

RecoveryWrite WriteRecoveryFile(std::span<const fs::path> folders, std::string_view name,
                                std::time_t when, std::string_view bytes) {
    RecoveryWrite first{{}, "no place for it", {}, recovery::kNoFolder};
    for (const fs::path& folder : folders) {
        RecoveryWrite written = WriteRecoveryFile(folder, name, when, bytes);
        if (!written.file.empty())
            return written;
        if (first.failed.empty())
            first = std::move(written);
        else
            first.error += "; " + written.error;
    }
    return first;
}

std::size_t CountRecoveryFiles(const fs::path& folder) {
    std::error_code ec;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathText(it->path().filename());
        if (it->is_regular_file(ec) && name.size() > kSuffix.size() && name.ends_with(kSuffix))
            ++count;
    }
    return count;
}

} // namespace platform
