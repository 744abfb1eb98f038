#pragma once
// Editor-sized Japanese texts in code page 932, the same at every run for the same arguments, of
// kanji, hiragana, katakana, ASCII words and full stops.

#include <random>
#include <string>

namespace bench {

inline void PutCode(std::string& s, int code) {
    s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
}

// One character or word of the mix; at most 7 bytes.
inline void PutJapanese(std::string& text, std::mt19937& random) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    switch (pick(0, 9)) {
    case 0:
        text += "ranvel ";
        break;
    case 1:
        PutCode(text, 0x8142); // 。
        break;
    case 2:
    case 3:
        PutCode(text, 0x8340 + pick(0, 0x3E)); // katakana
        break;
    case 4:
    case 5:
    case 6:
        PutCode(text, 0x889F + pick(0, 0x5D)); // kanji of the first level
        break;
    default:
        PutCode(text, 0x829F + pick(0, 0x52)); // hiragana
    }
}

// Lines of 20 to longestLine bytes ended by CR LF, filled up with "a" to exactly the given length.
inline std::string MakeJapaneseText(std::size_t bytes, int longestLine = 80,
                                    unsigned seed = 0xFFFFD) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    std::string text;
    text.reserve(bytes);
    while (text.size() + static_cast<std::size_t>(longestLine) + 2 < bytes) {
        const std::size_t end = text.size() + static_cast<std::size_t>(pick(20, longestLine));
        while (text.size() < end)
            PutJapanese(text, random);
        text += "\r\n";
    }
    text.append(bytes - text.size(), 'a');
    return text;
}

// Exactly `lines` lines (one line: no line break at all), exactly `bytes` long in all: the first
// line `firstLine` bytes longer than the others, which are of as nearly equal lengths as the
// characters allow; each line is filled up with "a". (A keystroke that makes a line the widest
// and its Backspace make Qt measure every line again: with a wider first line, neither does.)
inline std::string MakeJapaneseLines(std::size_t bytes, std::size_t lines,
                                     std::size_t firstLine = 0, unsigned seed = 0xFFFFD) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes + 8);
    const std::size_t content = bytes - 2 * (lines - 1) - firstLine;
    for (std::size_t line = 0; line < lines; ++line) {
        if (line > 0)
            text += "\r\n";
        // The line ends where an even share of the content would.
        const std::size_t end = 2 * line + firstLine + content * (line + 1) / lines;
        while (text.size() + 7 <= end)
            PutJapanese(text, random);
        while (text.size() + 2 <= end)
            PutCode(text, 0x829F + static_cast<int>(text.size() % 0x53)); // hiragana
        text.append(end - text.size(), 'a');
    }
    return text;
}

} // namespace bench
