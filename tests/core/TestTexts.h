#pragma once
// What the rule tests share: code page 932 texts written readably, and the ends of the range.

#include <cstdint>
#include <limits>

#include "platform/text/CString.h"
#include "platform/text/Literal.h"

// A code page 932 text as the byte string the rules return.
template <cp932::Utf8Literal S> CString operator""_cs() {
    return CString(cp932::ToCp932<S>().View());
}

inline constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
