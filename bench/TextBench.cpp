// The per-keystroke costs on a full editor text: its byte length, counting, decoding (by each way
// this processor can take, and by the C library's iconv for scale), encoding; and what opening
// and saving a file adds for its form.
// Run: build/bench/bench_text (a Release build).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <iconv.h>

#include "core/CountRules.h"
#include "platform/text/Cp932.h"
#include "platform/text/Cp932Decode.h"
#include "platform/text/TextForm.h"

namespace {

// The edit view's text limit.
constexpr std::size_t kTextBytes = 1'048'575;

void PutCode(std::string& s, int code) {
    s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
}

// A Japanese text of exactly kTextBytes: kanji, hiragana, katakana, ASCII words, punctuation,
// half-width katakana, lines of 20 to 80 bytes ended by CR LF.
std::string MakeJapaneseText() {
    std::mt19937 random(1048575);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    auto trail = [&] {
        int t = pick(0x40, 0xFB);
        return t >= 0x7F ? t + 1 : t;
    };
    std::string text;
    std::size_t lineStart = 0;
    int lineLength = pick(20, 80);
    while (text.size() + 16 <= kTextBytes) {
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2: // kanji of both levels (rows that are full)
            for (int n = pick(1, 4); n > 0; --n)
                PutCode(text, (pick(0, 3) ? pick(0x89, 0x97) : pick(0x99, 0x9F)) << 8 | trail());
            break;
        case 3:
        case 4:
        case 5:
            for (int n = pick(1, 6); n > 0; --n)
                PutCode(text, pick(0x829F, 0x82F1));
            break;
        case 6:
            for (int n = pick(2, 5); n > 0; --n)
                PutCode(text, pick(0x8340, 0x837E));
            break;
        case 7:
            for (int n = pick(2, 8); n > 0; --n)
                text += static_cast<char>(pick(0, 2) ? pick('a', 'z') : pick('0', '9'));
            text += ' ';
            break;
        case 8:
            PutCode(text, pick(0, 1) ? 0x8141 : 0x8142);
            break;
        default:
            for (int n = pick(2, 4); n > 0; --n)
                text += static_cast<char>(pick(0xB1, 0xDD));
        }
        if (text.size() - lineStart >= static_cast<std::size_t>(lineLength)) {
            text += "\r\n";
            lineStart = text.size();
            lineLength = pick(20, 80);
        }
    }
    text.append(kTextBytes - text.size(), '.');
    return text;
}

struct Texts {
    std::string bytes;
    std::u16string units;
};

const Texts& GetTexts() {
    static const Texts texts = [] {
        Texts t{MakeJapaneseText(), {}};
        t.units = cp932::Decode(t.bytes);
        if (t.bytes.size() != kTextBytes || cp932::Encode(t.units) != t.bytes ||
            t.units.find_first_of(u"\uF781\uFE00") != std::u16string::npos) {
            std::fprintf(stderr, "bench_text: the sample text is not what it should be\n");
            std::abort();
        }
        return t;
    }();
    return texts;
}

// The floor for EncodedLength: one pass over the same UTF-16 buffer doing next to nothing.
void BM_Utf16Scan(benchmark::State& state) {
    const std::u16string& units = GetTexts().units;
    for (auto _ : state) {
        std::size_t wide = 0;
        for (char16_t u : units)
            wide += u > 0x7F;
        benchmark::DoNotOptimize(wide);
    }
    state.SetBytesProcessed(state.iterations() * units.size() * sizeof(char16_t));
}
BENCHMARK(BM_Utf16Scan);

void BM_EncodedLength(benchmark::State& state) {
    const std::u16string& units = GetTexts().units;
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::EncodedLength(units));
    state.SetBytesProcessed(state.iterations() * units.size() * sizeof(char16_t));
}
BENCHMARK(BM_EncodedLength);

void BM_Strlen(benchmark::State& state) {
    const std::string& bytes = GetTexts().bytes;
    for (auto _ : state) {
        const char* p = bytes.c_str();
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(std::strlen(p));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Strlen);

void BM_CountHalfWidth(benchmark::State& state) {
    const std::string& bytes = GetTexts().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountHalfWidth(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CountHalfWidth);

void BM_Decode(benchmark::State& state) {
    const std::string& bytes = GetTexts().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::Decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// Each way of decoding this processor can take (0 the portable one; the last is Decode's).
void BM_DecodeBy(benchmark::State& state) {
    const auto paths = cp932::detail::DecodePaths();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= paths.size()) {
        state.SkipWithError("this processor cannot take that way");
        return;
    }
    const std::string& bytes = GetTexts().bytes;
    state.SetLabel(paths[index].name);
    for (auto _ : state)
        benchmark::DoNotOptimize(paths[index].decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeBy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The C library's decoder of the same code page into a buffer of the same size, for scale.
void BM_DecodeByIconv(benchmark::State& state) {
    const std::string& bytes = GetTexts().bytes;
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP932");
        return;
    }
    std::u16string text;
    for (auto _ : state) {
        text.assign(bytes.size(), u'\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* out = reinterpret_cast<char*>(text.data());
        std::size_t outLeft = text.size() * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv refused the text");
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeByIconv)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
    const std::u16string& units = GetTexts().units;
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::Encode(units));
    state.SetBytesProcessed(state.iterations() * GetTexts().bytes.size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

// Into a buffer that keeps its capacity, as a caller encoding after every change would.
void BM_AppendEncoded(benchmark::State& state) {
    const std::u16string& units = GetTexts().units;
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        cp932::AppendEncoded(units, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * GetTexts().bytes.size());
}
BENCHMARK(BM_AppendEncoded)->Unit(benchmark::kMillisecond);

// The full text as a file in the form, opened: the editor's own form is looked at and left as it
// is; UTF-8 with LF line ends (1.39 MB) is converted. The file's buffer is copied outside the
// timing, as a load hands its buffer over.
void BM_OpenFile(benchmark::State& state, textform::Form form) {
    const std::string file = std::get<std::string>(textform::Save(GetTexts().bytes, form));
    for (auto _ : state) {
        state.PauseTiming();
        std::string bytes = file;
        state.ResumeTiming();
        const textform::Opened opened = textform::Open(std::move(bytes), 2 * kTextBytes);
        if (opened.form != form)
            state.SkipWithError("the file did not open in its form");
    }
    state.SetBytesProcessed(state.iterations() * GetTexts().bytes.size());
}
BENCHMARK_CAPTURE(BM_OpenFile, cp932_crlf, textform::kOwnForm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFile, utf8_lf,
                  textform::Form{textform::Encoding::Utf8, textform::LineEnds::Lf})
    ->Unit(benchmark::kMillisecond);

void BM_SaveFileAsUtf8Lf(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            textform::Save(GetTexts().bytes, {textform::Encoding::Utf8, textform::LineEnds::Lf}));
    state.SetBytesProcessed(state.iterations() * GetTexts().bytes.size());
}
BENCHMARK(BM_SaveFileAsUtf8Lf)->Unit(benchmark::kMillisecond);

} // namespace
