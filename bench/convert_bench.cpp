// Conversion alone, in bytes per second, on lines like the big corpus.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "merge/convert.h"

namespace {

std::string Article(size_t bytes) {
  std::mt19937_64 rng(7);
  std::string s;
  while (s.size() < bytes) {
    const size_t len = (rng() % 4 == 0) ? rng() % 3 : 60 + rng() % 80;
    for (size_t i = 0; i < len; ++i) s += static_cast<char>('a' + rng() % 26);
    s += "\r\n";
  }
  return s;
}

void BM_ConvertArticle(benchmark::State& state) {
  const std::string article = Article(static_cast<size_t>(state.range(0)));
  std::string out;
  long long turns = 0;
  for (auto _ : state) {
    out.clear();
    merge::ConvertArticle(article, out, [&] { ++turns; });
    benchmark::DoNotOptimize(out.data());
  }
  benchmark::DoNotOptimize(turns);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_ConvertArticle)->Arg(4 << 10)->Arg(16 << 20);

// As the merge run converts: in place, behind room for an eighth more. The
// copy into the buffer stands for the read and is timed too.
void BM_ConvertArticleInPlace(benchmark::State& state) {
  const std::string article = Article(static_cast<size_t>(state.range(0)));
  const size_t room = article.size() / 8 + 4096;
  merge::Buffer buf;
  long long turns = 0;
  for (auto _ : state) {
    buf.resize(room + article.size());
    std::memcpy(buf.data() + room, article.data(), article.size());
    buf.resize(merge::ConvertArticleInPlace(buf, room, article.size(), [&] { ++turns; }));
    benchmark::DoNotOptimize(buf.data());
  }
  benchmark::DoNotOptimize(turns);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_ConvertArticleInPlace)->Arg(4 << 10)->Arg(16 << 20);

}  // namespace

BENCHMARK_MAIN();
