// Lines and pages of a text for printing, in one pass over its bytes with widths cached per
// character: a break goes back to the last white space, so each character is measured at most
// twice however long its paragraph.

#include "platform/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Cp932.h"

namespace printing {
namespace {

struct Char {
    std::uint16_t code;
    std::uint32_t length;
};

Char CharAt(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (cp932::IsLeadByte(b) && i + 1 < text.size()) {
        const auto t = static_cast<unsigned char>(text[i + 1]);
        if (cp932::IsTrailByte(t))
            return {static_cast<std::uint16_t>(b << 8 | t), 2};
    }
    return {b, 1};
}

constexpr bool IsWhiteSpace(std::uint16_t code) {
    return code == ' ' || code == '\t';
}

// The width a character takes at x: a tab reaches the next stop.
double AdvanceAt(double x, std::uint16_t code, const PageMetrics& page, CharWidths& widths) {
    if (code == '\t' && page.tabWidth > 0) {
        // A tiny tolerance, so that a sum of widths that lands on a stop counts as on it.
        const double stops = std::floor(x / page.tabWidth + 1e-9) + 1;
        return stops * page.tabWidth - x;
    }
    return widths(code);
}

// Appends the lines of one paragraph, bytes [p, q) without line breaks.
void LayOutParagraph(std::string_view text, std::size_t p, std::size_t q, const PageMetrics& page,
                     CharWidths& widths, std::vector<TextLine>& lines) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lineStart = p;
    std::size_t breakAfter = kNone; // just after the last white space that fitted
    double x = 0;
    bool emitted = false;
    std::size_t i = p;
    while (i < q) {
        const Char c = CharAt(text, i);
        const bool space = IsWhiteSpace(c.code);
        const double w = AdvanceAt(x, c.code, page, widths);
        if (x + w > page.width && i > lineStart) {
            std::size_t end = i;
            if (!space && breakAfter != kNone)
                end = breakAfter;
            lines.push_back(
                {static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(end)});
            emitted = true;
            std::size_t next = end;
            while (next < q && IsWhiteSpace(static_cast<unsigned char>(text[next])))
                ++next;
            lineStart = next;
            i = next;
            x = 0;
            breakAfter = kNone;
            continue;
        }
        x += w;
        i += c.length;
        if (space)
            breakAfter = i;
    }
    if (lineStart < q || !emitted)
        lines.push_back({static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(q)});
}

} // namespace

std::span<const TextLine> TextLayout::Page(std::size_t n) const {
    const std::size_t first = n * linesPerPage;
    if (first >= lines.size())
        return {};
    return std::span<const TextLine>(lines).subspan(first,
                                                    std::min(linesPerPage, lines.size() - first));
}

CharWidths::CharWidths(std::function<double(std::uint16_t)> measure)
    : m_measure(std::move(measure)), m_widths(0x10000, -1.0) {}

double CharWidths::operator()(std::uint16_t code) {
    double& w = m_widths[code];
    if (w < 0)
        w = std::max(0.0, m_measure(code));
    return w;
}

TextLayout LayOutText(std::string_view text, const PageMetrics& page, CharWidths& widths) {
    TextLayout layout;
    if (page.lineHeight > 0 && page.height >= page.lineHeight)
        layout.linesPerPage = static_cast<std::size_t>(page.height / page.lineHeight);
    layout.lines.reserve(text.size() / 40 + 1);
    std::size_t p = 0;
    while (true) {
        const std::size_t q = std::min(text.find_first_of("\r\n", p), text.size());
        LayOutParagraph(text, p, q, page, widths, layout.lines);
        if (q >= text.size())
            break;
        p = q + (text.compare(q, 2, "\r\n") == 0 ? 2 : 1);
        if (p >= text.size())
            break; // a final line break adds no line
    }
    return layout;
}

void ForEachRun(std::string_view text, TextLine line, const PageMetrics& page, CharWidths& widths,
                const std::function<void(double x, std::string_view bytes)>& f) {
    double x = 0;
    std::size_t runStart = line.begin;
    double runX = 0;
    for (std::size_t i = line.begin; i < line.end;) {
        const Char c = CharAt(text, i);
        if (c.code == '\t') {
            if (i > runStart)
                f(runX, text.substr(runStart, i - runStart));
            x += AdvanceAt(x, c.code, page, widths);
            runStart = i + 1;
            runX = x;
        } else {
            x += widths(c.code);
        }
        i += c.length;
    }
    if (line.end > runStart)
        f(runX, text.substr(runStart, line.end - runStart));
}

} // namespace printing
