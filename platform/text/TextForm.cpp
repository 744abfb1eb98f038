#include "platform/text/TextForm.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/text/Cp932.h"

namespace textform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::size_t LineAt(std::string_view bytes, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

bool IsAscii(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

bool IsUtf8From(std::string_view bytes, std::size_t i) {
    while (i < bytes.size())
        if (!cp932::NextUtf8(bytes, i))
            return false;
    return true;
}

// The encoding: UTF-8 becomes code page 932 when it comes back exactly.
void TakeEncoding(std::string& bytes, Opened& opened) {
    const bool bom = std::string_view(bytes).starts_with(kBom);
    const std::string_view body = std::string_view(bytes).substr(bom ? kBom.size() : 0);
    if (!bom && IsAscii(body))
        return;
    std::string text;
    const std::size_t took = cp932::AppendFromUtf8Exactly(body, text);
    if (took == body.size()) {
        bytes = std::move(text);
        opened.form.encoding = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
        return;
    }
    std::size_t next = took;
    const std::optional<char32_t> c = cp932::NextUtf8(body, next);
    if (!c || !IsUtf8From(body, next)) {
        // No UTF-8 after all: the editor's own bytes.
        if (bom)
            opened.kept = Kept::NotUtf8;
        return;
    }
    opened.kept = cp932::HasCode(*c) ? Kept::ApproximateCharacter : Kept::MissingCharacter;
    opened.character = *c;
    opened.line = LineAt(body, took);
}

// LF to CR LF in place, from the back, for a text of lfs LFs and no CR.
void ExpandLineFeeds(std::string& text, std::size_t lfs) {
    std::size_t from = text.size();
    text.resize(text.size() + lfs);
    std::size_t to = text.size();
    while (from > 0) {
        const char b = text[--from];
        text[--to] = b;
        if (b == '\n')
            text[--to] = '\r';
    }
}

void TakeLineEnds(Opened& opened, std::size_t longest) {
    std::string& text = opened.text;
    const std::size_t lfs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t cr = text.find('\r');
    if (lfs == 0)
        return;
    if (cr != std::string::npos) {
        // CR LF throughout is the editor's own; a lone LF beside a CR is a mix.
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1)) {
            if (at == 0 || text[at - 1] != '\r') {
                if (opened.kept == Kept::Nothing) {
                    opened.kept = Kept::StrayCr;
                    opened.line = LineAt(text, cr);
                }
                return;
            }
        }
        return;
    }
    if (text.size() + lfs > longest) {
        if (opened.kept == Kept::Nothing)
            opened.kept = Kept::TooLongWithCrLf;
        return;
    }
    ExpandLineFeeds(text, lfs);
    opened.form.lineEnds = LineEnds::Lf;
}

// CR LF to LF in place.
void NarrowLineBreaks(std::string& bytes) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < bytes.size(); ++from) {
        if (bytes[from] == '\r' && from + 1 < bytes.size() && bytes[from + 1] == '\n')
            continue;
        bytes[to++] = bytes[from];
    }
    bytes.resize(to);
}

} // namespace

Opened Open(std::string bytes, std::size_t longest) {
    if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    Opened opened;
    TakeEncoding(bytes, opened);
    opened.text = std::move(bytes);
    TakeLineEnds(opened, longest);
    return opened;
}

std::variant<std::string, Unwritable> Save(std::string_view text, Form form) {
    std::string bytes;
    if (form.encoding == Encoding::Cp932) {
        bytes.assign(text);
    } else {
        if (form.encoding == Encoding::Utf8WithBom)
            bytes.assign(kBom);
        const std::size_t took = cp932::AppendUtf8(text, bytes);
        if (took != text.size()) {
            // Lines of the text are CR LF apart.
            std::size_t line = 1;
            for (std::size_t at = text.find("\r\n"); at < took; at = text.find("\r\n", at + 2))
                ++line;
            return Unwritable{line};
        }
    }
    if (form.lineEnds == LineEnds::Lf)
        NarrowLineBreaks(bytes);
    return bytes;
}

} // namespace textform
