#include "platform/RecoveryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/Posix.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".recovered";
// Room for the stamp and the suffix within a file name's 255 bytes.
constexpr std::size_t kLongestName = 200;

// The name as one file name: no folder separator, not hidden, not cut inside a UTF-8 sequence.
std::string FileNamePart(std::string_view name) {
    std::string out;
    for (const char c : name)
        out.push_back(c == '/' || c == '\0' ? '_' : c);
    if (out.size() > kLongestName) {
        std::size_t cut = kLongestName;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    if (out.empty() || out.front() == '.')
        out.insert(out.begin(), '_');
    return out;
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&when, &local))
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::optional<fs::path> RecoveryFolder(std::string_view program) {
    // A relative XDG_STATE_HOME would depend on the working folder; the convention ignores it.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / program;
    if (const auto home = posix::HomeFolder())
        return *home / ".local" / "state" / program;
    return std::nullopt;
}

std::vector<fs::path> RecoveryFolders(std::string_view program) {
    std::vector<fs::path> folders;
    const auto add = [&](fs::path folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    if (auto state = RecoveryFolder(program))
        add(*state);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        add(fs::path(runtime) / program);
    if (const auto home = posix::HomeFolder())
        add(*home / (std::string(program) + "-recovered"));
    return folders;
}

RecoveryWrite WriteRecoveryFile(const fs::path& folder, std::string_view name, std::time_t when,
                                std::string_view bytes) {
    const auto failed = [](const fs::path& where, int err) {
        return RecoveryWrite{{}, where.string() + ": " + std::strerror(err), where, err};
    };
    if (!posix::MakePrivateFolders(folder))
        return failed(folder, errno);
    // Another user's folder is no place for the user's text.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return failed(folder, errno);
    if (st.st_uid != ::geteuid())
        return failed(folder, EACCES);
    const std::string base = FileNamePart(name) + "." + Stamp(when);
    for (int n = 1; n < 100; ++n) {
        // A second ending within the same second gets a number of its own.
        std::string fileName = base;
        if (n > 1)
            fileName.append("-").append(std::to_string(n));
        fileName.append(kSuffix);
        const fs::path file = folder / fileName;
        posix::Fd fd(
            posix::OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        if (!fd && errno == EEXIST)
            continue;
        if (!fd)
            return failed(file, errno);
        // The mode exactly, whatever the umask.
        errno = 0;
        bool ok = ::fchmod(fd.Get(), 0600) == 0 && posix::WriteAll(fd.Get(), bytes) &&
                  ::fsync(fd.Get()) == 0;
        const int error = errno;
        ok = fd.Close() && ok;
        if (!ok) {
            ::unlink(file.c_str());
            return failed(file, error ? error : EIO);
        }
        posix::SyncFolder(folder.string());
        return {file, {}, {}, 0};
    }
    return failed(folder / base, EEXIST);
}

RecoveryWrite WriteRecoveryFile(std::span<const fs::path> folders, std::string_view name,
                                std::time_t when, std::string_view bytes) {
    RecoveryWrite first{{}, "no place for it", {}, ENOENT};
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
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.size() > kSuffix.size() && name.ends_with(kSuffix))
            ++count;
    }
    return count;
}

} // namespace platform
