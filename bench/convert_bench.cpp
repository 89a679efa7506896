// Conversion alone, in bytes per second: the converter the run uses, fed
// in pieces, into a bounded output whose bytes are dropped.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "merge/convert.h"
#include "merge/merge_run.h"

namespace {

// 0: lines like the big corpus; 1: "ab" lines with a fifth blank; 2: one
// line without a break.
std::string Article(int kind, size_t bytes) {
  std::mt19937_64 rng(7);
  std::string s;
  if (kind == 2) return std::string(bytes, 'x');
  while (s.size() < bytes) {
    if (kind == 1) {
      s += rng() % 5 == 0 ? std::string(rng() % 3, ' ') : "ab";
    } else {
      const size_t len = (rng() % 4 == 0) ? rng() % 3 : 60 + rng() % 80;
      for (size_t i = 0; i < len; ++i) s += static_cast<char>('a' + rng() % 26);
    }
    s += "\r\n";
  }
  return s;
}

void BM_Convert(benchmark::State& state) {
  const std::string article = Article(static_cast<int>(state.range(0)), 16 << 20);
  const size_t piece = static_cast<size_t>(state.range(1));
  size_t sent = 0;
  long long turns = 0;
  merge::Output out;
  for (auto _ : state) {
    out.Start(
        [&](const char*, size_t n) {
          sent += n;
          return true;
        },
        piece + merge::kParaExtra);
    merge::Converter convert(out, [&] { ++turns; });
    for (size_t at = 0; at < article.size(); at += piece)
      convert.Feed(article.data() + at, std::min(piece, article.size() - at));
    convert.Finish();
    out.Flush();
    benchmark::DoNotOptimize(convert.LoneLf());  // the run reads it
  }
  benchmark::DoNotOptimize(turns);
  benchmark::DoNotOptimize(sent);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_Convert)
    ->ArgNames({"kind", "piece"})
    ->ArgsProduct({{0, 1, 2}, {64 << 10, static_cast<long>(merge::kPieceSize), 4 << 20}});

}  // namespace

BENCHMARK_MAIN();
