#pragma once
// The two user settings (limit and limit mode): their names, defaults and text forms.

#include "platform/text/CString.h"
#include "platform/text/Literal.h"

#include <cstdint>
#include <string_view>

inline constexpr auto kModeWarn = "警告する"_sj;
inline constexpr auto kModeStop = "停止する"_sj;
inline constexpr std::int32_t kDefaultLimit = 50;

inline constexpr auto kRegistryKey =
    "アプリケーション ウィザードで生成されたローカル アプリケーション"_sj;
inline constexpr auto kSettingSection = "Setting"_sj;
inline constexpr auto kLimitCharValue = "LimitChar"_sj;
inline constexpr auto kLimitModeValue = "LimitMode"_sj;

// A typed limit read as a decimal number in the classic locale; overflow wraps modulo 2^32 and
// text without digits gives 0.
std::int32_t ParseLimitText(std::string_view text);

// The limit box's text: plain decimal.
CString FormatLimit(std::int32_t limit);

// The mode box's index for a stored mode: 0 for the warn text, 1 for anything else (so an unknown
// mode is shown as stop mode).
int ModeIndexForDisplay(std::string_view mode);
