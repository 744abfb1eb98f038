#pragma once
// What the Windows file module's sources share and nobody else needs.

#include <optional>
#include <string>
#include <variant>

#include "platform/file/TextFile.h"
#include "platform/win32/FileSystem.h"

namespace textfile::internal {

Failure FailureOf(DWORD code);
// The failure GetLastError gives now.
Failure LastFailure();
Failure InvalidFileFailure();

Identity IdentityOfInformation(const BY_HANDLE_FILE_INFORMATION& info);

// The path as the system takes it, or why it cannot be one.
std::variant<std::wstring, Failure> SystemPathOf(const std::string& path);

} // namespace textfile::internal
