#pragma once
// An editor-sized Japanese text in code page 932, the same at every run for the same arguments:
// lines of 20 to longestLine bytes ended by CR LF, of kanji, hiragana, katakana, ASCII words and
// full stops, filled up with "a" to exactly the given length.

#include <random>
#include <string>

namespace bench {

inline void PutCode(std::string& s, int code) {
    s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
}

inline std::string MakeJapaneseText(std::size_t bytes, int longestLine = 80,
                                    unsigned seed = 0xFFFFD) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    std::string text;
    text.reserve(bytes);
    while (text.size() + static_cast<std::size_t>(longestLine) + 2 < bytes) {
        const std::size_t end = text.size() + static_cast<std::size_t>(pick(20, longestLine));
        while (text.size() < end) {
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
        text += "\r\n";
    }
    text.append(bytes - text.size(), 'a');
    return text;
}

} // namespace bench
