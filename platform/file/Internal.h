#pragma once
// What the file module's sources share and nobody else needs.

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/file/TextFile.h"

namespace textfile::internal {

Failure FromErrno(int err);
// The failure errno gives now.
Failure LastError();

Identity IdentityOfStat(const struct stat& st);

// Gives the new file (open for writing) the owner, group, extended attributes and mode of the old
// one, read through oldFd. Each is set only where it differs, and a mode that the file system
// refuses to set but that the file has already is no failure. nullopt when the new file has them
// all; else the errno of the step that failed.
std::optional<int> MatchMetadata(int oldFd, const struct stat& old, int newFd);

} // namespace textfile::internal
