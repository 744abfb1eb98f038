// The hive's text form. Example:
//
//   [software\アプリケーション ウィザードで生成されたローカル アプリケーション\カウンテラ\Setting]
//   "LimitChar" = dword:00000032
//   "LimitMode" = sz:"警告する"
//
// A header names a key by its path from the root; it is written for every key that holds values
// or nothing at all, and a header creates the keys above it. Values before the first header
// belong to the root. Names and texts appear as UTF-8 where each character is well-formed code
// page 932 that converts back to the same bytes and is printable; other bytes are written \xHH,
// and a quote or backslash of the text itself \" and \\. A key name that cannot appear bare is
// quoted in its header. dword: is a 4-byte REG_DWORD as a number in hex; sz:"..." is a REG_SZ
// whose data are the text plus one zero byte; hex(type): gives the bytes of anything else.
//
// A file may be edited by hand, but the program writes it anew at every change from what it
// parsed, so comments and blank lines do not survive; the file's first lines say so.

#include "platform/profile/Hive.h"
#include "platform/text/Cp932.h"
#include "platform/text/Hex.h"

namespace profile {

namespace {

constexpr unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}
constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kFirstLines =
    "; ranvel user profile, UTF-8. Values: dword:<8 hex digits>, sz:\"<text>\", "
    "hex(<type>):<bytes>\n"
    "; ranvel rewrites this file at every change: comments and blank lines are not kept.\n";

// Code points a reader can see and tell apart; controls, private use, variation selectors and
// invisible formatting marks are written as bytes instead.
constexpr bool IsPrintable(char32_t c) {
    return !(c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
             (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
             (c >= 0xD800 && c <= 0xF8FF) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
             c >= 0xFFF0);
}

// The one code point of a UTF-8 text, or nullopt when it holds more or fewer.
std::optional<char32_t> SingleCodePoint(std::string_view utf8) {
    if (utf8.empty())
        return std::nullopt;
    unsigned char b = Byte(utf8[0]);
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (utf8.size() != len)
        return std::nullopt;
    char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < len; ++k)
        c = c << 6 | (Byte(utf8[k]) & 0x3F);
    return c;
}

// One character of a name or text as the file shows it: its UTF-8, or nullopt when its bytes
// are to be escaped.
struct Piece {
    std::string_view bytes;
    std::optional<std::string> utf8;
};

Piece NextPiece(std::string_view text, std::size_t pos) {
    unsigned char b = Byte(text[pos]);
    if (b < 0x80) {
        if (b >= 0x20 && b < 0x7F)
            return {text.substr(pos, 1), std::string(1, static_cast<char>(b))};
        return {text.substr(pos, 1), std::nullopt};
    }
    std::size_t len = 1;
    if (cp932::IsLeadByte(b)) {
        if (pos + 1 == text.size() || !cp932::IsTrailByte(Byte(text[pos + 1])))
            return {text.substr(pos, 1), std::nullopt};
        len = 2;
    }
    std::string_view bytes = text.substr(pos, len);
    // Codes that share a character with another code (NEC and IBM duplicates) do not come back
    // from UTF-8 as themselves, so they stay bytes.
    auto utf8 = cp932::ToUtf8(bytes);
    if (!utf8 || cp932::FromUtf8(*utf8) != bytes)
        return {bytes, std::nullopt};
    auto c = SingleCodePoint(*utf8);
    if (!c || !IsPrintable(*c))
        return {bytes, std::nullopt};
    return {bytes, std::move(utf8)};
}

void AppendHexByte(std::string& out, unsigned char b) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        Piece piece = NextPiece(text, pos);
        pos += piece.bytes.size();
        if (!piece.utf8) {
            for (char c : piece.bytes) {
                out += "\\x";
                AppendHexByte(out, Byte(c));
            }
        } else if (*piece.utf8 == "\"" || *piece.utf8 == "\\") {
            out += '\\';
            out += *piece.utf8;
        } else {
            out += *piece.utf8;
        }
    }
    out += '"';
}

// A key name in a header: bare when every character shows as itself, else quoted.
void AppendKeyName(std::string& out, std::string_view name) {
    std::string bare;
    for (std::size_t pos = 0; pos < name.size();) {
        Piece piece = NextPiece(name, pos);
        pos += piece.bytes.size();
        if (!piece.utf8 || *piece.utf8 == "\"" || *piece.utf8 == "\\") {
            AppendQuoted(out, name);
            return;
        }
        bare += *piece.utf8;
    }
    out += bare;
}

void AppendValue(std::string& out, const Value& value) {
    AppendQuoted(out, value.name);
    out += " = ";
    const std::string& data = value.data;
    if (value.type == REG_DWORD && data.size() == 4) {
        out += "dword:";
        for (int i = 3; i >= 0; --i)
            AppendHexByte(out, Byte(data[static_cast<std::size_t>(i)]));
    } else if (value.type == REG_SZ && !data.empty() && data.back() == '\0') {
        out += "sz:";
        AppendQuoted(out, std::string_view(data).substr(0, data.size() - 1));
    } else {
        out += "hex(" + std::to_string(value.type) + "):";
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i > 0)
                out += ' ';
            AppendHexByte(out, Byte(data[i]));
        }
    }
    out += '\n';
}

// `path` is the key's path, and is again on return: one buffer serves the whole walk, which
// goes no deeper than kMaxDepth.
void AppendKey(std::string& out, const Key& key, std::string& path) {
    if (!key.Values().empty() || key.Subkeys().empty()) {
        out += "\n[";
        out += path;
        out += "]\n";
        for (const Value& value : key.Values())
            AppendValue(out, value);
    }
    for (const Key& sub : key.Subkeys()) {
        const std::size_t length = path.size();
        path += '\\';
        AppendKeyName(path, sub.Name());
        AppendKey(out, sub, path);
        path.resize(length);
    }
}

// ---- Parsing ----

constexpr bool IsPlainAscii(unsigned char b) {
    return b >= 0x20 && b < 0x7F;
}

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reading one line; every failure is a reason, and the caller adds the line number.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    bool AtEnd() const { return m_pos == m_line.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_line[m_pos]; }
    bool Take(std::string_view what) {
        if (m_line.substr(m_pos).starts_with(what)) {
            m_pos += what.size();
            return true;
        }
        return false;
    }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(m_line[m_pos]))
            ++m_pos;
    }

    // Characters as they stand, up to (not including) a byte in `stops` or the end; UTF-8 runs
    // become code page 932.
    std::optional<std::string> Plain(std::string_view stops, std::string& out) {
        while (!AtEnd()) {
            // A run of printable ASCII goes over in one piece.
            std::size_t end = m_pos;
            while (end < m_line.size() && IsPlainAscii(Byte(m_line[end])) &&
                   stops.find(m_line[end]) == std::string_view::npos)
                ++end;
            out.append(m_line, m_pos, end - m_pos);
            m_pos = end;
            if (AtEnd() || stops.find(m_line[m_pos]) != std::string_view::npos)
                return std::nullopt;
            if (Byte(m_line[m_pos]) < 0x80)
                return "a control character stands in a name or text (write it as \\xHH)";
            while (end < m_line.size() && Byte(m_line[end]) >= 0x80)
                ++end;
            auto bytes = cp932::FromUtf8(m_line.substr(m_pos, end - m_pos));
            if (!bytes)
                return "a character is not UTF-8 or has no code in code page 932 (write its bytes "
                       "as \\xHH)";
            out += *bytes;
            m_pos = end;
        }
        return std::nullopt;
    }

    std::optional<std::string> Quoted(std::string& out) {
        if (!Take("\""))
            return "a quoted name or text is expected";
        while (true) {
            if (auto error = Plain("\"\\", out))
                return error;
            if (AtEnd())
                return "a quoted name or text has no closing quote";
            if (Take("\""))
                return std::nullopt;
            ++m_pos; // the backslash
            if (Take("\\")) {
                out += '\\';
            } else if (Take("\"")) {
                out += '"';
            } else if (Take("x")) {
                int hi = text::HexDigit(Peek());
                int lo =
                    hi < 0 || m_pos + 1 >= m_line.size() ? -1 : text::HexDigit(m_line[m_pos + 1]);
                if (lo < 0)
                    return "\\x takes two hex digits";
                out += static_cast<char>(hi << 4 | lo);
                m_pos += 2;
            } else {
                return "unknown escape (only \\\\, \\\" and \\xHH are known)";
            }
        }
    }

    std::optional<std::string> Decimal(std::uint32_t& out) {
        std::uint64_t n = 0;
        std::size_t start = m_pos;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + static_cast<unsigned>(Peek() - '0');
            if (n > 0xFFFFFFFFu)
                return "the type number passes 4294967295";
            ++m_pos;
        }
        if (m_pos == start)
            return "hex( takes a decimal type number";
        out = static_cast<std::uint32_t>(n);
        return std::nullopt;
    }

    std::optional<std::string> HexBytes(std::string& out) {
        while (true) {
            while (!AtEnd() && (IsBlank(Peek()) || Peek() == ','))
                ++m_pos;
            if (AtEnd())
                return std::nullopt;
            int hi = text::HexDigit(Peek());
            int lo = hi < 0 || m_pos + 1 >= m_line.size() ? -1 : text::HexDigit(m_line[m_pos + 1]);
            if (lo < 0)
                return "hex data are bytes of two hex digits each";
            out += static_cast<char>(hi << 4 | lo);
            m_pos += 2;
        }
    }

    std::optional<std::string> Dword(std::string& out) {
        if (m_line.size() - m_pos != 8)
            return "dword: takes exactly 8 hex digits";
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            int d = text::HexDigit(m_line[m_pos + i]);
            if (d < 0)
                return "dword: takes exactly 8 hex digits";
            n = n << 4 | static_cast<std::uint32_t>(d);
        }
        m_pos += 8;
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(n >> (8 * i) & 0xFF);
        return std::nullopt;
    }

private:
    std::string_view m_line;
    std::size_t m_pos = 0;
};

// Walks the header's path from the root, making the keys that are missing: `key` becomes the key
// it names. What it made before it failed does not matter, since a failure ends the parse.
std::optional<std::string> ParseHeader(std::string_view line, Key& root, std::string& name,
                                       Key*& key) {
    if (line.size() < 2 || line.back() != ']')
        return "a key header ends with ]";
    LineReader reader(line.substr(1, line.size() - 2));
    key = &root;
    while (true) {
        name.clear();
        auto error = reader.Peek() == '"' ? reader.Quoted(name) : reader.Plain("\\", name);
        if (error)
            return error;
        if (!Key::IsValidName(name)) {
            auto split = SplitKeyPath(name);
            if (!split || split->size() != 1)
                return "a key name is empty or holds a backslash of its own";
            return "a key name is longer than " + std::to_string(kMaxKeyNameLength) + " characters";
        }
        if (key->Depth() == kMaxDepth)
            return "a key lies deeper than " + std::to_string(kMaxDepth) + " levels";
        key = key->CreateSubkey(name);
        if (reader.AtEnd())
            return std::nullopt;
        if (!reader.Take("\\"))
            return "a quoted key name is followed by something other than \\ or ]";
    }
}

std::optional<std::string> ParseValue(std::string_view line, Value& value) {
    LineReader reader(line);
    if (auto error = reader.Quoted(value.name))
        return error;
    reader.SkipBlanks();
    if (!reader.Take("="))
        return "a value name is followed by = and the value";
    reader.SkipBlanks();
    std::optional<std::string> error;
    if (reader.Take("dword:")) {
        value.type = REG_DWORD;
        error = reader.Dword(value.data);
    } else if (reader.Take("sz:")) {
        value.type = REG_SZ;
        error = reader.Quoted(value.data);
        value.data += '\0';
    } else if (reader.Take("hex(")) {
        error = reader.Decimal(value.type);
        if (!error && !reader.Take("):"))
            error = "hex(type) is followed by a colon";
        if (!error)
            error = reader.HexBytes(value.data);
    } else {
        return "unknown value type (dword:, sz: and hex(type): are known)";
    }
    if (!error && !reader.AtEnd())
        error = "something follows the value";
    return error;
}

} // namespace

std::string Hive::Serialize() const {
    std::string out(kFirstLines);
    for (const Value& value : m_root.Values())
        AppendValue(out, value);
    std::string path;
    for (const Key& sub : m_root.Subkeys()) {
        path.clear();
        AppendKeyName(path, sub.Name());
        AppendKey(out, sub, path);
    }
    return out;
}

ParseResult Hive::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Hive hive;
    Key* current = &hive.m_root;
    std::string name; // one buffer for the names of all headers
    std::size_t lineNumber = 0;
    auto fail = [&lineNumber](std::string reason) {
        return ParseResult{std::nullopt, {lineNumber, std::move(reason)}};
    };
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (auto error = ParseHeader(line, hive.m_root, name, current))
                return fail(std::move(*error));
            if (current->m_headed)
                return fail("this key has a header already");
            current->m_headed = true;
        } else if (line.front() == '"') {
            Value value;
            if (auto error = ParseValue(line, value))
                return fail(std::move(*error));
            if (current->AddValue(value.name, value.type, value.data))
                return fail("this value is given twice in its key");
        } else {
            return fail("a line is a key header [...], a value \"name\" = ..., a comment ; or "
                        "blank");
        }
    }
    return {std::move(hive), {}};
}

} // namespace profile
