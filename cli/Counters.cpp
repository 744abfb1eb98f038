/*
 * Counts half-width units chunk by chunk, for code page 932 and for UTF-8, and judges whether
 * bytes taken for the first are rather the second. Each piece of state that a chunk border can cut
 * is carried to the next Feed: an open UTF-8 sequence, the last unit counted, a lead byte without
 * its trail. Callers feed until the counter is done or the input ends, then call Finish on the two
 * UTF-8 classes, because a sequence or lead byte cut off by the end shows only there. The
 * lookalike runs the UTF-8 counter for its error offset and ignores its count.
 */
#include "cli/Counters.h"

#include "platform/text/Cp932.h"

#include <algorithm>
#include <cstring>
#include <utility>

void Cp932Counter::Feed(std::string_view chunk) {
    if (m_done)
        return;
    const void* zero = std::memchr(chunk.data(), 0, chunk.size());
    if (zero) {
        m_count += static_cast<const char*>(zero) - chunk.data();
        m_done = true;
    } else {
        m_count += static_cast<std::int64_t>(chunk.size());
    }
}

void Utf8Counter::Fail(std::uint64_t offset) {
    m_errorOffset = offset;
    m_done = true;
    m_units.clear();
}

void Utf8Counter::Put(char32_t c) {
    if (c == 0) {
        m_done = true;
        return;
    }
    if (c == 0xFEFF && m_sequenceStart == 0)
        return;
    if (c < 0x10000) {
        m_units += static_cast<char16_t>(c);
    } else {
        // Split into a surrogate pair: U+20BB7 leaves 0x10BB7, whose upper bits give 0xD842 and
        // lower ten 0xDFB7.
        c -= 0x10000;
        m_units += static_cast<char16_t>(0xD800 + (c >> 10));
        m_units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void Utf8Counter::CountUnits() {
    if (m_units.empty())
        return;
    std::size_t total = cp932::EncodedLength(m_units);
    // The kept unit is context only, so its own length comes off again. A CR ending one chunk
    // counts 2; an LF opening the next makes CR LF, still 2, and adds 2 - 2 = 0.
    if (m_hasPrevious)
        total -= cp932::EncodedLength(std::u16string_view(m_units).substr(0, 1));
    m_count += static_cast<std::int64_t>(total);
    m_units.erase(0, m_units.size() - 1);
    m_hasPrevious = true;
}

void Utf8Counter::Feed(std::string_view chunk) {
    for (std::size_t i = 0; i < chunk.size() && !m_done; ++i, ++m_offset) {
        const auto b = static_cast<unsigned char>(chunk[i]);
        if (m_needed > 0) {
            if ((b & 0xC0) != 0x80) {
                Fail(m_sequenceStart);
                break;
            }
            m_partial = m_partial << 6 | (b & 0x3F);
            if (--m_needed == 0) {
                // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
                // Surrogates and values past U+10FFFF are no characters either.
                if (m_partial < m_minimum || m_partial > 0x10FFFF ||
                    (m_partial >= 0xD800 && m_partial <= 0xDFFF)) {
                    Fail(m_sequenceStart);
                    break;
                }
                Put(m_partial);
            }
            continue;
        }
        m_sequenceStart = m_offset;
        if (b < 0x80) {
            Put(b);
        } else if (b >= 0xC2 && b <= 0xDF) {
            m_partial = b & 0x1F, m_needed = 1, m_minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_partial = b & 0x0F, m_needed = 2, m_minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_partial = b & 0x07, m_needed = 3, m_minimum = 0x10000;
        } else {
            Fail(m_offset);
            break;
        }
    }
    if (!m_errorOffset)
        CountUnits();
}

void Utf8Counter::Finish() {
    if (!m_done && m_needed > 0)
        Fail(m_sequenceStart);
}

void Utf8Lookalike::Feed(std::string_view chunk) {
    if (m_done)
        return;
    if (const std::size_t zero = chunk.find('\0'); zero != std::string_view::npos) {
        chunk = chunk.substr(0, zero);
        m_done = true;
    }
    // ASCII is both: it changes nothing unless it follows an open sequence or a lead byte.
    if (!m_utf8.InSequence() && m_lead.empty() &&
        std::all_of(chunk.begin(), chunk.end(), [](char c) { return (c & 0x80) == 0; }))
        return;
    if (!m_utf8.Done())
        m_utf8.Feed(chunk);
    // No UTF-8: the answer is known, and nothing more need be read for it.
    if (m_utf8.ErrorOffset()) {
        m_done = true;
        return;
    }
    if (m_cp932Broken)
        return;
    std::string bytes = std::exchange(m_lead, {});
    bytes.append(chunk);
    std::size_t whole = 0;
    while (whole < bytes.size())
        whole += cp932::IsLeadByte(static_cast<unsigned char>(bytes[whole])) ? 2 : 1;
    // A lead byte at the end steps one past it: for 'A' 0x82, whole goes 1, then 3. Going back 2
    // leaves 0x82 for the next chunk.
    if (whole > bytes.size()) {
        whole -= 2;
        m_lead = bytes.substr(whole);
    }
    m_cp932Broken = !cp932::ToUtf8(std::string_view(bytes).substr(0, whole));
}

void Utf8Lookalike::Finish() {
    m_utf8.Finish();
    m_cp932Broken = m_cp932Broken || !m_lead.empty();
}

bool Utf8Lookalike::Holds() const {
    return m_cp932Broken && !m_utf8.ErrorOffset();
}
