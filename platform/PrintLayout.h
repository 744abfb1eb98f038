#pragma once
// The pages of a plain text as the edit view prints them, a pure function of the text's bytes
// (code page 932) and a width measure, so that the preview, the printer and the tests agree.
//
// A line ends at CR LF, at a lone LF or at a lone CR. A line wider than the page breaks after its
// last white space (space or tab) that still fits, else before the first character that does not
// fit, never inside a double-byte character; a character wider than the page stands alone on its
// line. White space at the start of a continuation line is skipped. A tab advances to the next
// stop, one every tabWidth from the line's start. As many lines go to a page as fit, at least one.
// An empty text is one empty line, so it prints one blank page; a final line break adds no line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace printing {

struct PageMetrics {
    double width = 0;      // of a line, in device units
    double height = 0;     // of the printable area
    double lineHeight = 1; // from one line's top to the next
    double tabWidth = 0;   // distance of the tab stops; 0: a tab is as wide as the measure says
};

// A line: bytes [begin, end) of the text, without its line break.
struct TextLine {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    friend constexpr bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextLayout {
    std::vector<TextLine> lines; // never empty
    std::size_t linesPerPage = 1;

    std::size_t PageCount() const { return (lines.size() + linesPerPage - 1) / linesPerPage; }
    // The lines of page n, counted from 0; empty past the last page.
    std::span<const TextLine> Page(std::size_t n) const;
};

// The width of a character by its code (a single byte, or lead << 8 | trail), asking the measure
// once per character.
class CharWidths {
public:
    explicit CharWidths(std::function<double(std::uint16_t code)> measure);
    double operator()(std::uint16_t code);

private:
    std::function<double(std::uint16_t)> m_measure;
    std::vector<double> m_widths; // negative: not measured yet
};

TextLayout LayOutText(std::string_view text, const PageMetrics& page, CharWidths& widths);

// The runs of a line between its tabs, each with its x from the line's start, as drawing places
// them: f(x, bytes) for each run that holds any character.
void ForEachRun(std::string_view text, TextLine line, const PageMetrics& page, CharWidths& widths,
                const std::function<void(double x, std::string_view bytes)>& f);

} // namespace printing
