#include <gtest/gtest.h>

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

TEST(ConvertArticle, Lines) {
  using namespace std::string_literals;
  const Case cases[] = {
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
  for (const Case& c : cases) EXPECT_EQ(merge::ConvertArticle(c.in), c.out) << c.what;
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
