// The recovery files' places and private files on POSIX.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RecoveryFile.h"
#include "platform/RecoverySystem.h"
#include "platform/file/Posix.h"

namespace platform {

namespace fs = std::filesystem;

std::optional<fs::path> RecoveryFolder(std::string_view program) {
    // A relative XDG_STATE_HOME would depend on the working folder; the convention ignores it.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / recovery::PathOf(program);
    if (const auto home = posix::HomeFolder())
        return *home / ".local" / "state" / recovery::PathOf(program);
    return std::nullopt;
}

std::string PathText(const fs::path& path) {
    return path.string();
}

namespace recovery {

std::vector<fs::path> LaterPlaces(std::string_view program) {
    std::vector<fs::path> places;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        places.push_back(fs::path(runtime) / recovery::PathOf(program));
    if (const auto home = posix::HomeFolder())
        places.push_back(*home / recovery::PathOf(std::string(program) + "-recovered"));
    return places;
}

// The code an O_EXCL open gives for an existing name; WriteRecoveryFile answers it by trying the
// next number and gives up on any other code.
const int kNameTaken = EEXIST;
const int kNoFolder = ENOENT;

int MakeUsersFolder(const fs::path& folder) {
    if (!posix::MakePrivateFolders(folder))
        return errno;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    // A folder that was there before may be another user's. No call has failed then, so EACCES is
    // returned by hand for a mismatch with the effective user.
    return st.st_uid == ::geteuid() ? 0 : EACCES;
}

int WritePrivateFile(const fs::path& file, std::string_view bytes) {
    // O_EXCL makes the open fail where the name exists, even as a symbolic link, so an earlier
    // recovery file is never overwritten.
    posix::Fd fd(posix::OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!fd)
        return errno;
    // The mode exactly, whatever the umask.
    errno = 0;
    // The chain stops at the first step that fails, so errno is that step's. It was cleared above
    // so that a failure which sets no code can be told apart.
    bool ok =
        ::fchmod(fd.Get(), 0600) == 0 && posix::WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    // Taken before Close and unlink, which may change errno.
    const int error = errno;
    // Close stands first so that it runs even after a failed write. A failing close also loses the
    // file, and with error still 0 it is reported as EIO.
    ok = fd.Close() && ok;
    if (!ok) {
        ::unlink(file.c_str());
        return error ? error : EIO;
    }
    // The file's own fsync need not cover its entry in the folder. The outcome is not looked at:
    // the bytes are written by now.
    posix::SyncFolder(file.parent_path().string());
    return 0;
}

std::string ErrorText(int code) {
    return std::strerror(code);
}

bool LocalTime(std::time_t when, std::tm& out) {
    return ::localtime_r(&when, &out) != nullptr;
}

fs::path PathOf(std::string_view name) {
    return fs::path(std::string(name));
}

} // namespace recovery

} // namespace platform
