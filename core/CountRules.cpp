#include "core/CountRules.h"

#include "core/LimitSettings.h"
#include "platform/text/Cp932.h"
#include "platform/text/Literal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// Puts the values, in order, in place of the pattern's "%d"s. Scanning the code page 932 bytes
// for '%' is safe: no trail byte is below 0x40.
CString FormatDecimals(std::string_view pattern, std::initializer_list<std::int64_t> values) {
    std::string out;
    out.reserve(pattern.size() + values.size() * 20);
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' &&
            value != values.end()) {
            char digits[24];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, *value++).ptr);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return CString(std::move(out));
}

// The end of a text for multibyte comparison: a lead byte in the last position has no trail and
// so closes the text instead of belonging to it.
std::size_t MultiByteLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (cp932::IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size())
                return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return text.size();
}

} // namespace

std::int32_t CountHalfWidth(std::string_view text) {
    const void* zero = std::memchr(text.data(), 0, text.size());
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
    // The editor's text never comes near this; a larger view must still not wrap negative.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(length < kMax ? length : kMax);
}

CountLabels FormatCountLabels(std::int32_t count) {
    return {FormatDecimals("半角= %d"_sj, {count}), FormatDecimals("全角= %d"_sj, {count / 2})};
}

std::int32_t LimitThreshold(std::int32_t limit) {
    // The single-precision 0.8 (0.800000011920928955078125), not the double one.
    constexpr double kFactor = static_cast<double>(std::bit_cast<float>(0x3F4CCCCDu));
    // |limit × kFactor| < 2^31 for every 32-bit limit, so the truncation is always defined.
    return static_cast<std::int32_t>(static_cast<double>(limit) * kFactor);
}

LimitMessage EvaluateLimit(std::int32_t limit, std::int32_t count) {
    const std::int64_t remaining = std::int64_t{limit} - std::int64_t{count};
    if (remaining > 0) {
        return {FormatDecimals("あと半角 %d文字／全角 %d文字です。"_sj, {remaining, remaining / 2}),
                count < LimitThreshold(limit) ? kBlue : kGreen};
    }
    if (remaining == 0)
        return {CString("ちょうど指定文字になりました！"_sj), kBlack};
    const std::int64_t over = -remaining;
    return {FormatDecimals("半角 %d文字／全角 %d文字オーバーしました。"_sj, {over, over / 2}),
            kRed};
}

bool MultiByteEqual(std::string_view a, std::string_view b) {
    return a.substr(0, MultiByteLength(a)) == b.substr(0, MultiByteLength(b));
}

bool IsStopMode(std::string_view mode) {
    return MultiByteEqual(mode, kModeStop);
}

bool RefusesInput(std::string_view mode, std::int32_t limit, std::int32_t count) {
    return IsStopMode(mode) && limit <= count;
}

namespace {

constexpr double kReadable = 4.5;

// x to the power 2.4 for x in (0, 1]: x squared times the fifth root of x squared, by Newton's
// method from above until it stops falling. Within two units in the last place of std::pow, and
// made at compile time: std::pow would bring the maths library's code and tables into memory at
// every start, for the toolbar's colours alone.
constexpr double ToThePower2point4(double x) {
    const double square = x * x;
    double root = 1;
    for (int i = 0; i < 200; ++i) {
        const double next = (4 * root + square / (root * root * root * root)) / 5;
        if (next >= root)
            break;
        root = next;
    }
    return square * root;
}

// The linear light of each sRGB channel value.
constexpr auto kLinear = [] {
    std::array<double, 256> linear{};
    for (unsigned value = 0; value < linear.size(); ++value) {
        const double c = value / 255.0;
        linear[value] = c <= 0.04045 ? c / 12.92 : ToThePower2point4((c + 0.055) / 1.055);
    }
    return linear;
}();

double Channel(unsigned value) {
    return kLinear[value & 0xFF];
}

double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) +
           0.0722 * Channel(GetBValue(c));
}

// colour moved step / 255 of the way to target, channel by channel.
COLORREF Mix(COLORREF colour, COLORREF target, int step) {
    const auto mix = [&](int from, int to) {
        return static_cast<std::uint8_t>(from + (to - from) * step / 255);
    };
    return RGB(mix(GetRValue(colour), GetRValue(target)), mix(GetGValue(colour), GetGValue(target)),
               mix(GetBValue(colour), GetBValue(target)));
}

} // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF ReadableOn(COLORREF colour, COLORREF background) {
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    // Step by step toward white and toward black, whichever reads first.
    for (int step = 0; step <= 255; ++step) {
        for (const COLORREF target : {kWhite, kBlack}) {
            const COLORREF mixed = Mix(colour, target, step);
            if (ContrastRatio(mixed, background) >= kReadable)
                return mixed;
        }
    }
    // Not reached: white or black reads on every background.
    return ContrastRatio(kWhite, background) >= ContrastRatio(kBlack, background) ? kWhite : kBlack;
}
