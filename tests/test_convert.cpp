#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "merge/convert.h"
#include "oracle.h"

namespace {

using namespace std::string_literals;

// What the converter gave, the output's size at each of its turns, and
// whether it saw an LF without its CR.
struct Result {
  std::string out;
  std::vector<size_t> turns;
  bool loneLf = false;
};

// Converts `article` fed in pieces that end at `cuts` (ascending), into an
// output that holds at most `bound` bytes before handing them on (0: the
// output grows instead).
Result Convert(const std::string& article, const std::vector<size_t>& cuts, size_t bound = 0) {
  Result r;
  merge::Output out;
  if (bound)
    out.Start(
        [&](const char* p, size_t n) {
          r.out.append(p, n);
          return true;
        },
        bound);
  else
    out.Start();
  merge::Converter convert(out, [&] { r.turns.push_back(r.out.size() + out.view().size()); });
  size_t from = 0;
  for (size_t cut : cuts) {
    convert.Feed(article.data() + from, cut - from);
    from = cut;
  }
  convert.Feed(article.data() + from, article.size() - from);
  convert.Finish();
  out.Flush();
  r.out.append(out.view());
  r.loneLf = convert.LoneLf();
  return r;
}

Result InPieces(const std::string& article, size_t piece, size_t bound = 0) {
  std::vector<size_t> cuts;
  for (size_t at = piece; at < article.size(); at += piece) cuts.push_back(at);
  return Convert(article, cuts, bound);
}

std::string Convert(const std::string& article) { return Convert(article, {}).out; }

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

const Case kCases[] = {
    {"empty", "", ""},
    {"one line, no break", "abc", "<p>abc</p>\r\n"},
    {"single CR LF", "\r\n", "\r\n\r\n"},
    {"spaces only", "   ", "\r\n"},
    {"tabs are content", "\t\t", "<p>\t\t</p>\r\n"},
    {"spaces kept around a word", "  a b  ", "<p>  a b  </p>\r\n"},
    {"lone LF stays inside", "a\nb", "<p>a\nb</p>\r\n"},
    {"lone CR before CR LF", "a\r\r\nb", "<p>a\r</p>\r\n<p>b</p>\r\n"},
    {"lone CR at the end", "a\r", "<p>a\r</p>\r\n"},
    {"LF CR is no break", "a\n\rb", "<p>a\n\rb</p>\r\n"},
    {"markup is not escaped", "<p>&amp;</p>", "<p><p>&amp;</p></p>\r\n"},
    {"UTF-8 BOM stays first", "\xEF\xBB\xBFx", "<p>\xEF\xBB\xBFx</p>\r\n"},
    {"NUL is content", "\0"s, "<p>\0</p>\r\n"s},
    {"trailing break adds an empty line", "x\r\n\r\n", "<p>x</p>\r\n\r\n\r\n"},
    {"double-byte text passes unchanged", "\x95\x5C\x82\xA0 ", "<p>\x95\x5C\x82\xA0 </p>\r\n"},
    {"worked example a.txt", qmtest::kArticleA, "<p>Hello</p>\r\n\r\n\r\n<p>World</p>\r\n"},
};

// The written-out expectations hold for the converter and for the oracle
// that the other tests compare with.
TEST(ConvertArticle, Lines) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Convert(c.in), c.out) << c.what;
    EXPECT_EQ(qmtest::Oracle(c.in), c.out) << c.what;
  }
}

TEST(ConvertArticle, TurnsBeforeAndAfterEachLine) {
  EXPECT_EQ(Convert("a\r\n\r\nb", {}).turns, (std::vector<size_t>{0, 10, 10, 12, 12, 22}));
  const Result none = Convert("", {});
  EXPECT_TRUE(none.turns.empty());
  EXPECT_TRUE(none.out.empty());
}

// Pieces of 1 to 17 bytes, into outputs bounded so tightly that they hand
// on their bytes in the middle of lines: the same output, and the turns at
// the same places, as the article in one piece.
TEST(ConvertArticle, AnyPieceSizeGivesTheSameOutput) {
  for (const auto& c : qmtest::CutCases()) {
    const std::string expect = qmtest::Oracle(c.article);
    const std::vector<size_t> turns = qmtest::OracleTurns(c.article);
    for (size_t piece = 1; piece <= 17; ++piece)
      for (size_t bound : {0, 1, 10, 26}) {
        const Result r = InPieces(c.article, piece, bound);
        EXPECT_EQ(r.out, expect) << c.what << ", piece " << piece << ", bound " << bound;
        EXPECT_EQ(r.turns, turns) << c.what << ", piece " << piece << ", bound " << bound;
      }
  }
}

TEST(ConvertArticle, EveryCutOfTwoPieces) {
  for (const auto& c : qmtest::CutCases())
    for (size_t cut = 0; cut <= c.article.size(); ++cut)
      EXPECT_EQ(Convert(c.article, {cut}).out, qmtest::Oracle(c.article)) << c.what << ", cut at " << cut;
}

// Whether an LF followed no CR, wherever the pieces are cut: CR LF pairs
// that straddle a cut or a 64-byte block, and LFs at either end.
TEST(ConvertArticle, NotesAnLfWithoutItsCr) {
  auto oracle = [](const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return true;
    return false;
  };
  const std::string pairAt63 = std::string(63, 'a') + "\r\n" + std::string(70, 'b');
  const struct {
    std::string article;
    bool lone;
  } kLfCases[] = {{"", false},        {"a\r\nb\r\n", false}, {"a\nb", true},       {"\n", true},
                {"\r\n\n", true},  {"a\r\r\n", false},   {"a\n\r", true},     {"a\r", false},
                {pairAt63, false}, {pairAt63 + "\n", true}, {std::string(130, ' ') + "\n", true}};
  for (const auto& c : kLfCases) {
    ASSERT_EQ(oracle(c.article), c.lone) << testing::PrintToString(c.article);
    for (size_t cut = 0; cut <= c.article.size(); ++cut)
      EXPECT_EQ(Convert(c.article, {cut}).loneLf, c.lone) << testing::PrintToString(c.article) << ", cut at " << cut;
  }
  std::mt19937 rng(1216);
  const char kBytes[] = {'\r', '\r', '\n', 'a', ' '};
  for (int i = 0; i < 3000; ++i) {
    std::string article(rng() % 200, ' ');
    for (char& ch : article) ch = kBytes[rng() % sizeof kBytes];
    // Mostly CR LF pairs, so that both answers come up often.
    for (size_t at = 0; at < article.size(); ++at)
      if (article[at] == '\n' && at > 0 && rng() % 8) article[at - 1] = '\r';
    std::vector<size_t> cuts;
    for (size_t at = 0; at < article.size(); at += 1 + rng() % 70) cuts.push_back(at);
    ASSERT_EQ(Convert(article, cuts).loneLf, oracle(article)) << testing::PrintToString(article);
  }
}

// Articles drawn from the bytes that matter, cut at random places.
TEST(ConvertArticle, RandomArticlesAndCuts) {
  std::mt19937 rng(1213);
  const char kBytes[] = {' ', ' ', ' ', '\r', '\r', '\n', '\n', 'a', '\t'};
  for (int i = 0; i < 3000; ++i) {
    std::string article(rng() % 60, ' ');
    for (char& ch : article) ch = kBytes[rng() % sizeof kBytes];
    std::vector<size_t> cuts;
    for (size_t at = 0; at < article.size(); at += 1 + rng() % 9) cuts.push_back(at);
    const Result r = Convert(article, cuts, rng() % 2 ? 0 : 1 + rng() % 30);
    ASSERT_EQ(r.out, qmtest::Oracle(article)) << testing::PrintToString(article);
    ASSERT_EQ(r.turns, qmtest::OracleTurns(article)) << testing::PrintToString(article);
  }
}

TEST(ConvertArticle, LongLinesAndManyLines) {
  std::string big;
  for (int i = 0; i < 3000; ++i) {
    const size_t len = i % 7 == 0 ? 0 : i % 5 == 0 ? 1 : 10 + i % 300;
    big += std::string(len, static_cast<char>(i % 11 == 0 ? ' ' : 'a' + i % 26)) + "\r\n";
  }
  const std::string expect = qmtest::Oracle(big);
  EXPECT_EQ(Convert(big), expect);
  EXPECT_EQ(InPieces(big, 4096, 4096 + 9).out, expect);
  EXPECT_EQ(InPieces(big, 100, 100 + 9).out, expect);
}

// Each way of finding the line breaks that this processor runs (the
// eight-byte integer search always, SSE2 where cpuid says so) gives the
// same masks as the other, the case table's output, and the oracle's on
// long and random articles; the program's own choice is SSE2 wherever the
// processor has it.
TEST(ConvertArticle, EachLineSearchGivesTheSameOutput) {
  using merge::LineSearch;
  const LineSearch chosen = merge::g_lineSearch;
  EXPECT_EQ(chosen == LineSearch::Sse2, merge::ProcessorHasSse2());
  std::vector<LineSearch> searches{LineSearch::Words};
  if (merge::ProcessorHasSse2()) searches.push_back(LineSearch::Sse2);
  std::mt19937 rng(2412);
  const char kBytes[] = {'\r', '\n', 'a', ' ', '\x8D', '\x8A', '\xFF', '\0'};
  for (const LineSearch search : searches) {
    merge::g_lineSearch = search;
    const char* name = search == LineSearch::Sse2 ? "SSE2" : "words";
    for (const Case& c : kCases) EXPECT_EQ(Convert(c.in), c.out) << c.what << ", " << name;
    for (int i = 0; i < 500; ++i) {
      std::string article(rng() % 300, ' ');
      for (char& ch : article) ch = kBytes[rng() % sizeof kBytes];
      ASSERT_EQ(InPieces(article, 1 + rng() % 100).out, qmtest::Oracle(article)) << name;
      char block[64];
      for (char& ch : block) ch = kBytes[rng() % sizeof kBytes];
      uint64_t lf = 0, cr = 0, wantLf = 0, wantCr = 0;
      merge::Match64(block, lf, cr);
      for (int k = 0; k < 64; ++k) {
        wantLf |= uint64_t{block[k] == '\n'} << k;
        wantCr |= uint64_t{block[k] == '\r'} << k;
      }
      ASSERT_EQ(lf, wantLf) << name;
      ASSERT_EQ(cr, wantCr) << name;
    }
    std::string big;
    for (int i = 0; i < 2000; ++i) big += std::string(i % 300, 'a' + i % 26) + (i % 3 ? "\r\n" : "\n");
    EXPECT_EQ(InPieces(big, 4096, 4096 + 9).out, qmtest::Oracle(big)) << name;
  }
  merge::g_lineSearch = chosen;
}

// The output never holds more than its bound (plus the slack), however
// long the line, the run of spaces or the separator.
TEST(Output, BoundedWhateverTheInput) {
  const size_t bound = 64;
  size_t largest = 0, total = 0;
  merge::Output out;
  out.Start(
      [&](const char*, size_t n) {
        largest = std::max(largest, n);
        total += n;
        return true;
      },
      bound);
  merge::Converter convert(out, [] {});
  const std::string spaces(10000, ' '), word(10000, 'w');
  convert.Feed(spaces.data(), spaces.size());
  convert.Feed(word.data(), word.size());
  convert.Finish();
  merge::CloseBlock(out, std::string(5000, '#'));
  out.Flush();
  EXPECT_LE(largest, bound + merge::Output::kSlack);
  EXPECT_EQ(total, 3 + 20000 + 6 + 2 + 5000 + 4u);
}

// A sink that refuses its bytes: the output says so, drops all that
// follows and never calls the sink again, bounded or not.
TEST(Output, SinkThatRefusesEndsTheOutput) {
  for (size_t bound : {size_t{16}, merge::Output::kUnbounded}) {
    int calls = 0;
    merge::Output out;
    out.Start(
        [&](const char*, size_t) {
          ++calls;
          return false;
        },
        bound);
    merge::Converter convert(out, [] {});
    const std::string article(1000, 'w');
    convert.Feed(article.data(), article.size());
    EXPECT_EQ(out.Failed(), bound != merge::Output::kUnbounded);
    convert.Finish();
    out.Flush();
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(out.empty());
  }
}

std::string Block(const std::string& converted, const std::string& separator) {
  merge::Output out;
  out.Start();
  out.Put(converted);
  merge::CloseBlock(out, separator);
  return std::string(out.view());
}

TEST(CloseBlock, ClosesConvertedText) {
  EXPECT_EQ(Block("<p>abc</p>\r\n", "%BREAK%"), "<p>abc</p>\r\n\r\n%BREAK%\r\n\r\n");
  EXPECT_EQ(Block("\r\n\r\n", "%BREAK%"), "\r\n\r\n\r\n%BREAK%\r\n\r\n");
  EXPECT_EQ(Block("\r\n", "  <hr/> "), "\r\n\r\n  <hr/> \r\n\r\n");
}

TEST(CloseBlock, WorkedExampleIs77Bytes) {
  const std::string master =
      Block(Convert(qmtest::kArticleA), "%BREAK%") + Block(Convert(qmtest::kArticleB), "%BREAK%");
  EXPECT_EQ(master, qmtest::kWorkedMaster);
  EXPECT_EQ(master.size(), 77u);
}

}  // namespace
