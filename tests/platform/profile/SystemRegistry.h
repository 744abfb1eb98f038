#pragma once
// The system's own multibyte ("ANSI") registry functions, to hold the profile's values against
// what they give; plain types only, so that the tests that use it need no system header.

#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// The code page the system's multibyte functions use (GetACP).
unsigned SystemCodePage();

// The data of the value `name` under HKEY_CURRENT_USER\<key> as RegQueryValueExA gives it;
// nullopt when the key or the value is missing.
std::optional<std::string> AnsiValue(std::u16string_view key, const char* name);

} // namespace testing_support
