#pragma once
// Streaming half-width counters: the input arrives in chunks of any size and is counted as the
// editor would count it whole, in constant memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 932 bytes, counted up to the first zero byte.
class Cp932Counter {
public:
    void Feed(std::string_view chunk);
    // True once the zero byte has been seen: nothing after it counts.
    bool Done() const { return m_done; }
    std::int64_t Count() const { return m_count; }

private:
    std::int64_t m_count = 0;
    bool m_done = false;
};

// UTF-8 text counted as it would be once entered into the editor: each character as many bytes
// as the codec encodes it to (line breaks as CR LF, missing characters as "?"). A byte order mark
// at the start is a file signature, not text, and counts nothing. U+0000 ends the text, as a
// zero byte does.
class Utf8Counter {
public:
    void Feed(std::string_view chunk);
    // The end of the input: a sequence still open there is invalid.
    void Finish();
    // True once the text has ended early: at U+0000 or at invalid input.
    bool Done() const { return m_done; }
    // A multi-byte sequence is open: the next chunk continues it.
    bool InSequence() const { return m_needed > 0; }
    // The byte offset of the first byte of the first ill-formed sequence.
    std::optional<std::uint64_t> ErrorOffset() const { return m_errorOffset; }
    std::int64_t Count() const { return m_count; }

private:
    void Fail(std::uint64_t offset);
    void Put(char32_t c);
    void CountUnits();

    std::int64_t m_count = 0;
    bool m_done = false;
    std::optional<std::uint64_t> m_errorOffset;
    std::uint64_t m_offset = 0; // of the next byte fed

    // The sequence being decoded.
    char32_t m_partial = 0;
    int m_needed = 0; // continuation bytes still to come
    char32_t m_minimum = 0;
    std::uint64_t m_sequenceStart = 0;

    // Decoded units not counted yet. The first one is the last unit of the chunk before, already
    // counted: the codec's length of a unit depends on the unit before it (LF after CR, a low
    // surrogate, a variation selector after its character).
    std::u16string m_units;
    bool m_hasPrevious = false;
};

// Whether input read as code page 932 is rather UTF-8, up to its first zero byte: well-formed
// UTF-8 that is not well-formed code page 932 (so it holds more than ASCII), such as a text saved
// by most editors today. The input arrives in chunks of any size.
class Utf8Lookalike {
public:
    void Feed(std::string_view chunk);
    // The end of the input.
    void Finish();
    bool Holds() const;

private:
    bool m_done = false;
    Utf8Counter m_utf8; // for its check of the sequences
    bool m_cp932Broken = false;
    std::string m_lead; // a lead byte whose trail comes with the next chunk
};
