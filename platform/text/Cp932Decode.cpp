#include "platform/text/Cp932Decode.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/text/Cp932.h"
#include "platform/text/Cp932Tables.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define RANVEL_CP932_X86 1
#include <immintrin.h>
#endif

namespace cp932 {
namespace {

using namespace detail;

constexpr char16_t Marker(unsigned char b) {
    return static_cast<char16_t>(kMarkerBase + b);
}

// The two units of a pair that Tables::start marks kTwoUnits: a character with its selector, or
// two markers for an undefined pair.
char16_t* PutTwoUnits(char16_t* out, unsigned char lead, unsigned char trail) {
    const std::uint32_t d = kTables.pair[table::DoubleByteIndex(lead, trail)];
    out[0] = d != 0 ? static_cast<char16_t>(d) : Marker(lead);
    out[1] = d != 0 ? static_cast<char16_t>(d >> 16) : Marker(trail);
    return out + 2;
}

// One character after the other, as the rules in Cp932.h read.
std::u16string DecodePortable(std::string_view bytes) {
    const Tables& t = kTables;
    // Every byte gives at most one unit: a pair gives one or two, CR LF one.
    std::u16string text(bytes.size(), u'\0');
    char16_t* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = in[i];
        if (IsLeadByte(b)) {
            if (i + 1 < n && IsTrailByte(in[i + 1])) {
                const std::uint32_t d = t.pair[table::DoubleByteIndex(b, in[i + 1])];
                if (d != 0) {
                    out[0] = static_cast<char16_t>(d);
                    out[1] = static_cast<char16_t>(d >> 16);
                    out += (d >> 16) == 0 ? 1 : 2;
                } else {
                    out[0] = Marker(b);
                    out[1] = Marker(in[i + 1]);
                    out += 2;
                }
                i += 2;
            } else {
                *out++ = Marker(b);
                ++i;
            }
        } else if (b == '\r' && i + 1 < n && in[i + 1] == '\n') {
            *out++ = u'\n';
            i += 2;
        } else if (b == '\r' || b == '\n') {
            *out++ = Marker(b);
            ++i;
        } else {
            *out++ = table::kSingleByte[b];
            ++i;
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

#ifdef RANVEL_CP932_X86

// Bit i of each mask stands for byte i of a block of 64.
struct Masks {
    std::uint64_t lead = 0, trail = 0, cr = 0, lf = 0, high = 0;
};

constexpr std::uint64_t kEvenBits = 0x5555555555555555;

// The characters that begin where `starts` has its bits, one table read each; the byte after
// the last one is read too.
[[gnu::always_inline]] inline char16_t* EmitEach(const unsigned char* p, std::uint64_t starts,
                                                 char16_t* out) {
    while (starts != 0) {
        const auto i = static_cast<unsigned>(__builtin_ctzll(starts));
        starts &= starts - 1;
        std::uint16_t word;
        std::memcpy(&word, p + i, sizeof word);
        const char16_t u = kTables.start[word];
        if (u != kTwoUnits) [[likely]]
            *out++ = u;
        else
            out = PutTwoUnits(out, p[i], p[i + 1]);
    }
    return out;
}

// The characters of `starts` eight at a time, without a branch for each: the places come from the
// lowest bits left, and once none is left, from just past them (Simd::Lowest; the bytes there can
// be read), so that the last batch writes up to seven units more, which the next ones overwrite
// (the text has room for them). When a unit written is the marker of two units, the block goes
// again one by one. The check for that marker reads whole vectors, up to fifteen units past the
// last one written, so the text has room for those too.
constexpr std::size_t kSlack = 16;

template <typename Simd>
[[gnu::always_inline]] inline char16_t* EmitInEights(const unsigned char* p, std::uint64_t starts,
                                                     char16_t* out) {
    const char16_t* table = kTables.start.data();
    const std::uint64_t all = starts;
    char16_t* o = out;
    while (starts != 0) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const std::size_t i = Simd::Lowest(starts);
            starts &= starts - 1;
            std::uint16_t word;
            std::memcpy(&word, p + i, sizeof word);
            o[k] = table[word];
        }
        o += 8;
    }
    const auto count = static_cast<std::size_t>(__builtin_popcountll(all));
    if (Simd::HasTwoUnits(out, count)) [[unlikely]]
        return EmitEach(p, all, out);
    return out + count;
}

struct Sse2 {
    // Bytes from lo to hi, unsigned.
    [[gnu::always_inline]] static __m128i InRange(__m128i v, int lo, int hi) {
        const __m128i above = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
        return _mm_cmpeq_epi8(_mm_subs_epu8(above, _mm_set1_epi8(static_cast<char>(hi - lo))),
                              _mm_setzero_si128());
    }
    [[gnu::always_inline]] static std::uint64_t Bits(__m128i x, int k) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(x)))
               << (16 * k);
    }
    [[gnu::always_inline]] static Masks Of(const unsigned char* p) {
        Masks m;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            m.lead |= Bits(_mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)), k);
            m.trail |= Bits(
                _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)), InRange(v, 0x40, 0xFC)),
                k);
            m.cr |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), k);
            m.lf |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), k);
            m.high |= Bits(v, k);
        }
        return m;
    }
    // Whether one of the first `count` units is kTwoUnits.
    [[gnu::always_inline]] static bool HasTwoUnits(const char16_t* units, std::size_t count) {
        int seen = 0;
        for (std::size_t k = 0; k < count; k += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
            const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi8(-1)));
            seen |= count - k >= 8 ? found : found & ((1 << 2 * (count - k)) - 1);
        }
        return seen != 0;
    }
    // The lowest bit's place, 63 for none.
    [[gnu::always_inline]] static std::size_t Lowest(std::uint64_t bits) {
        return static_cast<std::size_t>(__builtin_ctzll(bits | std::uint64_t{1} << 63));
    }
    // 64 bytes below 0x80 as 64 units.
    [[gnu::always_inline]] static void Widen(const unsigned char* p, char16_t* out) {
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k),
                             _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k + 8),
                             _mm_unpackhi_epi8(v, _mm_setzero_si128()));
        }
    }
};

struct Avx2 {
    [[gnu::target("avx2")]] static __m256i InRange(__m256i v, int lo, int hi) {
        const __m256i above = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(lo)));
        return _mm256_cmpeq_epi8(
            _mm256_subs_epu8(above, _mm256_set1_epi8(static_cast<char>(hi - lo))),
            _mm256_setzero_si256());
    }
    [[gnu::target("avx2")]] static std::uint64_t Bits(__m256i x, int k) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(x)))
               << (32 * k);
    }
    [[gnu::target("avx2")]] static Masks Of(const unsigned char* p) {
        Masks m;
        for (int k = 0; k < 2; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
            m.lead |= Bits(_mm256_or_si256(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)), k);
            m.trail |= Bits(_mm256_andnot_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(0x7F)),
                                                InRange(v, 0x40, 0xFC)),
                            k);
            m.cr |= Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')), k);
            m.lf |= Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), k);
            m.high |= Bits(v, k);
        }
        return m;
    }
    [[gnu::target("avx2")]] static bool HasTwoUnits(const char16_t* units, std::size_t count) {
        unsigned seen = 0;
        for (std::size_t k = 0; k < count; k += 16) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + k));
            const auto found = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi16(v, _mm256_set1_epi8(-1))));
            seen |= count - k >= 16 ? found : found & ((1u << 2 * (count - k)) - 1);
        }
        return seen != 0;
    }
    // The lowest bit's place, 64 for none.
    [[gnu::target("bmi")]] static std::size_t Lowest(std::uint64_t bits) {
        return _tzcnt_u64(bits);
    }
    [[gnu::target("avx2")]] static void Widen(const unsigned char* p, char16_t* out) {
        for (int k = 0; k < 4; ++k)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * k),
                                _mm256_cvtepu8_epi16(
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k))));
    }
};

// 64 bytes at a time: the masks say where each character begins, and one table read per
// character gives its unit. A lead byte before a trail byte takes it, and every lead byte is a
// trail byte too, so in a run of such pairable bytes a pair begins at every other byte from the
// run's first; a run that began at an even place is told from one that began at an odd place by
// adding its first bit, which carries through the whole run.
template <typename Simd> std::u16string DecodeBlocks(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::u16string text(n + kSlack, u'\0');
    char16_t* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // The last block, and the one before it when the text ends a byte after it, followed by zeros,
    // which are neither trail bytes nor LF: two bytes past each block can be read.
    unsigned char last[66] = {};
    // Bit 0: the block's first byte is the trail of a pair or the LF of a CR LF before it.
    std::uint64_t taken = 0;
    for (std::size_t base = 0; base < n; base += 64) {
        const std::size_t left = n - base;
        const unsigned char* p = in + base;
        if (left <= 65) {
            std::memcpy(last, p, left);
            std::memset(last + left, 0, sizeof last - left);
            p = last;
        }
        const Masks m = Simd::Of(p);
        const unsigned char after = p[64];
        // Below 0x80 every byte but CR and LF is its own character.
        if (taken == 0 && (m.high | m.cr | m.lf) == 0 && left >= 64) {
            Simd::Widen(p, out);
            out += 64;
            continue;
        }
        const std::uint64_t trailNext =
            m.trail >> 1 | static_cast<std::uint64_t>(IsTrailByte(after)) << 63;
        const std::uint64_t lfNext = m.lf >> 1 | static_cast<std::uint64_t>(after == '\n') << 63;
        const std::uint64_t pairable = m.lead & trailNext & ~taken;
        const std::uint64_t runStarts = pairable & ~(pairable << 1);
        const std::uint64_t fromEven = pairable & ~(pairable + (runStarts & kEvenBits));
        const std::uint64_t pairs = (fromEven & kEvenBits) | (pairable & ~fromEven & ~kEvenBits);
        const std::uint64_t lineBreaks = m.cr & lfNext;
        std::uint64_t starts = ~(pairs << 1 | lineBreaks << 1 | taken);
        if (left < 64)
            starts &= (std::uint64_t{1} << left) - 1;
        taken = (pairs | lineBreaks) >> 63;
        out = EmitInEights<Simd>(p, starts, out);
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// SSE2 is part of every x86-64 processor.
std::u16string DecodeSse2(std::string_view bytes) {
    return DecodeBlocks<Sse2>(bytes);
}

// Flattened: the vector code of Avx2 can only be inlined into a function made for the processor
// that has it.
[[gnu::target("avx2,bmi,popcnt"), gnu::flatten]] std::u16string DecodeAvx2(std::string_view bytes) {
    return DecodeBlocks<Avx2>(bytes);
}

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("popcnt");
}

#endif

} // namespace

namespace detail {

std::span<const DecodePath> DecodePaths() {
    static const std::vector<DecodePath> paths = [] {
        std::vector<DecodePath> p{{"portable", DecodePortable}};
#ifdef RANVEL_CP932_X86
        p.push_back({"sse2", DecodeSse2});
        if (HasAvx2())
            p.push_back({"avx2", DecodeAvx2});
#endif
        return p;
    }();
    return paths;
}

} // namespace detail

std::u16string Decode(std::string_view bytes) {
    // The texts of the menus, bars and dialogs (all below 100 bytes) one character at a time: the
    // table of character starts that the vector paths read (128 KiB, every page of it for any
    // Japanese text) stays out of memory until a longer text comes.
    constexpr std::size_t kShort = 128;
    if (bytes.size() < kShort)
        return DecodePortable(bytes);
    static const auto fastest = detail::DecodePaths().back().decode;
    return fastest(bytes);
}

} // namespace cp932
