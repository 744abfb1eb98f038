#pragma once
// Files' access lists as the system has them, for the Windows tests; plain types only, so that a
// test of the layer can use them without the system's headers (see ARCHITECTURE.md, Windows
// names).

#include <string>

namespace testing_support {

// The file's access list in the system's words (SDDL), "unreadable" when it cannot be read.
std::string AccessList(const std::wstring& file);

// Sets the file's access list from the system's words.
bool SetAccessList(const std::wstring& file, const std::wstring& sddl);

// Whether nobody but the user (and the system itself, which Wine adds to every list) may open
// the file or folder.
bool OnlyTheUserMayOpen(const std::wstring& file);

} // namespace testing_support
