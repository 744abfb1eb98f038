// Parsing and writing a hive of each shape that a damaged or hostile file can take, beside a real
// profile, at 1 MB and at the largest size the store reads: no shape may slow a start.
// Run: build/bench/bench_profile (a Release or RelWithDebInfo build).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/profile/Hive.h"
#include "platform/profile/ProfileStore.h"

namespace {

using profile::Hive;

// Each shape needs a case in Make and a line in SHAPES to be measured.
enum class Shape {
    Real,
    DeepHeader,
    DeepestKeys,
    ValuesInOneKey,
    ValuesWithLongCommonPrefix,
    Subkeys,
    LongNames,
    OneLargeValue,
    JapaneseTexts,
    Comments,
};

// Lines of `make(i)` while the text stays within `size`.
template <typename Make> std::string Repeat(std::size_t size, std::string text, Make make) {
    // The size is checked before a line is added, so no line is cut and the result stops short of
    // the limit. The loop ends only because the text grows: make must not return an empty line.
    for (std::size_t i = 0;; ++i) {
        std::string line = make(i);
        if (text.size() + line.size() > size)
            return text;
        text += line;
    }
}

// Builds the whole hive text for a shape, the same at each call.
std::string Make(Shape shape, std::size_t size) {
    switch (shape) {
    // The one shape that ignores the size, which is why SHAPES gives it a single argument and a
    // smaller time unit.
    case Shape::Real:
        return "[software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\カウン"
               "テラ\\Setting]\n\"LimitChar\" = dword:00000032\n\"LimitMode\" = sz:\"警告する\"\n";
    case Shape::DeepHeader: {
        // Refused at its 513th level.
        std::string text = "[a";
        // The 4 leaves room for one more level and the closing bracket with its line end. For
        // 1,000,000 bytes the loop stops at 999,996, and the text ends up 999,998 bytes long.
        while (text.size() + 4 < size)
            text += "\\a";
        return text + "]\n";
    }
    case Shape::DeepestKeys: {
        // As many keys as a megabyte can make: 512 levels a header, each header a new tree.
        std::string tail;
        // Counts from 1 because the numbered name in front is the first level already. With 512
        // levels the tail is 1,022 bytes and the first header 1,027, so 1,000,000 bytes hold 971
        // headers, or 497,152 keys.
        for (std::size_t level = 1; level < profile::kMaxDepth; ++level)
            tail += "\\a";
        return Repeat(size, "",
                      [&](std::size_t i) { return "[k" + std::to_string(i) + tail + "]\n"; });
    }
    case Shape::ValuesInOneKey:
        return Repeat(size, "[software\\v]\n", [](std::size_t i) {
            return "\"v" + std::to_string(i) + "\" = dword:00000000\n";
        });
    case Shape::ValuesWithLongCommonPrefix:
        return Repeat(size, "[software\\v]\n", [](std::size_t i) {
            // Two names differ only after 200 equal characters, so each comparison between them
            // has to run through all of these.
            return "\"" + std::string(200, 'x') + std::to_string(i) + "\" = sz:\"\"\n";
        });
    case Shape::Subkeys:
        return Repeat(size, "", [](std::size_t i) { return "[k" + std::to_string(i) + "]\n"; });
    case Shape::LongNames:
        return Repeat(size, "", [](std::size_t i) {
            std::string name = std::to_string(i);
            // Pads every name to 255 characters. The number stands in front and is followed by a
            // letter, so the names stay distinct: 7 and 77 differ at the second character.
            return "[" + name + std::string(255 - name.size(), 'n') + "]\n";
        });
    case Shape::OneLargeValue: {
        std::string text = "[software\\v]\n\"v\" = hex(3):";
        // Three bytes a round, stopping early enough for the last pair, which has no space after
        // it, and the line end.
        while (text.size() + 6 < size)
            text += "de ";
        return text + "ad\n";
    }
    case Shape::JapaneseTexts:
        return Repeat(size, "[software\\v]\n", [](std::size_t i) {
            return "\"v" + std::to_string(i) +
                   "\" = sz:\"あと半角 10文字／全角 5文字です。ちょうど指定文字になりました！\"\n";
        });
    case Shape::Comments:
        return Repeat(size, "", [](std::size_t) { return "; a comment that someone wrote\n\n"; });
    }
    return {};
}

void BM_Parse(benchmark::State& state, Shape shape) {
    // Built outside the loop, so that only parsing is timed. The result is destroyed within each
    // round, so freeing the keys counts too. A refused shape is timed like the others: it shows
    // how long the refusal takes.
    const std::string text = Make(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto parsed = Hive::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Serialize(benchmark::State& state, Shape shape) {
    const auto parsed = Hive::Parse(Make(shape, static_cast<std::size_t>(state.range(0))));
    // DeepHeader ends here. Returning before the loop keeps the missing hive from being used, and
    // the run is reported as skipped with an error.
    if (!parsed.hive) {
        state.SkipWithError("the shape is refused, so nothing is written");
        return;
    }
    for (auto _ : state) {
        std::string text = parsed.hive->Serialize();
        benchmark::DoNotOptimize(text);
    }
}

// 1 MB, and the largest file the store reads.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000'000)->Arg(static_cast<std::int64_t>(profile::ProfileStore::kMaxFileSize));
    b->Unit(benchmark::kMillisecond);
}

// Registers every shape for one function, under names such as BM_Parse/subkeys/1000000. The last
// line has no semicolon, as the places of use supply it.
#define SHAPES(bm)                                                                                 \
    BENCHMARK_CAPTURE(bm, real, Shape::Real)->Arg(1000)->Unit(benchmark::kMicrosecond);            \
    BENCHMARK_CAPTURE(bm, deep_header, Shape::DeepHeader)->Apply(Sizes);                           \
    BENCHMARK_CAPTURE(bm, deepest_keys, Shape::DeepestKeys)->Apply(Sizes);                         \
    BENCHMARK_CAPTURE(bm, values_in_one_key, Shape::ValuesInOneKey)->Apply(Sizes);                 \
    BENCHMARK_CAPTURE(bm, values_long_prefix, Shape::ValuesWithLongCommonPrefix)->Apply(Sizes);    \
    BENCHMARK_CAPTURE(bm, subkeys, Shape::Subkeys)->Apply(Sizes);                                  \
    BENCHMARK_CAPTURE(bm, long_names, Shape::LongNames)->Apply(Sizes);                             \
    BENCHMARK_CAPTURE(bm, one_large_value, Shape::OneLargeValue)->Apply(Sizes);                    \
    BENCHMARK_CAPTURE(bm, japanese_texts, Shape::JapaneseTexts)->Apply(Sizes);                     \
    BENCHMARK_CAPTURE(bm, comments, Shape::Comments)->Apply(Sizes)

SHAPES(BM_Parse);
SHAPES(BM_Serialize);

} // namespace
