#pragma once
// The layer's paths and texts are UTF-8; the system's wide functions take UTF-16. A name on
// Windows may hold a lone surrogate, which no UTF-8 has: it goes into its three-byte form (as
// WTF-8 has it), so that every name the system gives comes back to it unchanged. Plain types.

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// nullopt for bytes that are no UTF-8 and no such form (no file has that name); a surrogate
// pair in three-byte forms is refused too, as it has a four-byte form.
std::optional<std::wstring> Wide(std::string_view utf8);

std::string Utf8(std::wstring_view wide);

} // namespace win32
