#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "merge/convert.h"
#include "tmpdir.h"

namespace {

using merge::ConvertArticle;
using merge::MakeArticleBlock;

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

using namespace std::string_literals;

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

TEST(ConvertArticle, Lines) {
  for (const Case& c : kCases) EXPECT_EQ(merge::ConvertArticle(c.in), c.out) << c.what;
}

// In place, with the article behind `room` bytes of the buffer.
std::string InPlace(const std::string& article, size_t room, int* turns = nullptr) {
  merge::Buffer buf;
  buf.resize(room + article.size());
  if (!article.empty()) std::memcpy(buf.data() + room, article.data(), article.size());
  const size_t n = merge::ConvertArticleInPlace(buf, room, article.size(), [&] {
    if (turns) ++*turns;
  });
  return std::string(buf.data(), n);
}

TEST(ConvertArticleInPlace, SameAsConvertingIntoANewBuffer) {
  for (const Case& c : kCases)
    for (size_t room : {0, 1, 7, 64}) EXPECT_EQ(InPlace(c.in, room), c.out) << c.what << ", room " << room;
}

TEST(ConvertArticleInPlace, ShortLinesOutgrowTheRoom) {
  // One-letter lines grow threefold: the rest of the article has to move
  // back several times, and nothing of it may be lost.
  std::string article;
  for (int i = 0; i < 20000; ++i) article += (i % 5 == 0) ? "  \r\n" : std::string(1, 'a' + i % 26) + "\r\n";
  int turns = 0;
  EXPECT_EQ(InPlace(article, 16, &turns), merge::ConvertArticle(article));
  EXPECT_EQ(turns, 2 * 20001);
}

TEST(ConvertArticle, TurnsBeforeAndAfterEachLine) {
  std::vector<size_t> seen;  // output size at each turn
  std::string out;
  ConvertArticle("a\r\n\r\nb", out, [&] { seen.push_back(out.size()); });
  EXPECT_EQ(seen, (std::vector<size_t>{0, 10, 10, 12, 12, 22}));

  int turns = 0;
  std::string none;
  ConvertArticle("", none, [&] { ++turns; });
  EXPECT_EQ(turns, 0);
  EXPECT_TRUE(none.empty());
}

TEST(MakeArticleBlock, ClosesConvertedText) {
  EXPECT_EQ(MakeArticleBlock("<p>abc</p>\r\n", "%BREAK%"), "<p>abc</p>\r\n\r\n%BREAK%\r\n\r\n");
  EXPECT_EQ(MakeArticleBlock("\r\n\r\n", "%BREAK%"), "\r\n\r\n\r\n%BREAK%\r\n\r\n");
  EXPECT_EQ(MakeArticleBlock("\r\n", "  <hr/> "), "\r\n\r\n  <hr/> \r\n\r\n");
}

TEST(MakeArticleBlock, WorkedExampleIs77Bytes) {
  const std::string master = MakeArticleBlock(ConvertArticle(qmtest::kArticleA), "%BREAK%") +
                             MakeArticleBlock(ConvertArticle(qmtest::kArticleB), "%BREAK%");
  EXPECT_EQ(master, qmtest::kWorkedMaster);
  EXPECT_EQ(master.size(), 77u);
}

TEST(ConvertArticle, LongLinesAndManyLines) {
  std::string big;
  std::string expect;
  for (int i = 0; i < 1000; ++i) {
    const std::string line(i % 7 == 0 ? 0 : 100 + i, static_cast<char>('a' + i % 26));
    big += line + "\r\n";
    expect += line.empty() ? "\r\n" : "<p>" + line + "</p>\r\n";
  }
  expect += "\r\n";
  EXPECT_EQ(merge::ConvertArticle(big), expect);
}

}  // namespace
