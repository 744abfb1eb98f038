#include "platform/text/TextForm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/text/Cp932.h"

namespace textform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::size_t LineAt(std::string_view bytes, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

std::size_t FirstBeyondAscii(std::string_view bytes) {
    const auto* at = std::find_if(bytes.begin(), bytes.end(),
                                  [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    return static_cast<std::size_t>(at - bytes.begin());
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
    if (!bom) {
        // ASCII alone is the same either way, and code page 932 seldom gets past its first
        // Japanese character as UTF-8: no copy for either.
        std::size_t at = FirstBeyondAscii(body);
        if (at == body.size() || !cp932::NextUtf8(body, at))
            return;
    }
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

// LF to CR LF in place, for a text of lfs LFs and no CR: from the back, a line at a time.
void ExpandLineFeeds(std::string& text, std::size_t lfs) {
    std::size_t end = text.size(); // of the part not moved yet
    text.resize(text.size() + lfs);
    char* s = text.data();
    while (lfs > 0) {
        const std::size_t lf = std::string_view(s, end).rfind('\n');
        const std::size_t tail = end - lf; // the LF and the line after it
        std::memmove(s + lf + lfs, s + lf, tail);
        s[lf + lfs - 1] = '\r';
        end = lf;
        --lfs;
    }
}

void TakeLineEnds(Opened& opened, std::size_t longest) {
    std::string& text = opened.text;
    std::size_t lfs = 0;
    bool loneLf = false;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ++lfs;
        loneLf = loneLf || at == 0 || text[at - 1] != '\r';
    }
    if (!loneLf)
        return; // no LF, or CR LF throughout: the editor's own
    if (const std::size_t cr = text.find('\r'); cr != std::string::npos) {
        if (opened.kept == Kept::Nothing) {
            opened.kept = Kept::StrayCr;
            opened.line = LineAt(text, cr);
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

// CR LF to LF in place, a line at a time.
void NarrowLineBreaks(std::string& bytes) {
    std::size_t at = bytes.find("\r\n");
    if (at == std::string::npos)
        return;
    std::size_t to = at;
    while (at != std::string::npos) {
        const std::size_t from = at + 1; // the LF
        at = bytes.find("\r\n", from);
        const std::size_t length = (at == std::string::npos ? bytes.size() : at) - from;
        std::memmove(bytes.data() + to, bytes.data() + from, length);
        to += length;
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

std::string CharacterName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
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
