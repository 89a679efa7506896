// The conversion rules written out plainly, as the tests' reference: split
// at every CR LF, and wrap each line that holds more than spaces; and the
// worked example beside them.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find("\r\n", from);
    if (at == std::string::npos) break;
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  lines.push_back(text.substr(from));
  return lines;
}

inline std::string OracleLine(const std::string& line) {
  if (line.find_first_not_of(' ') == std::string::npos) return "\r\n";
  return "<p>" + line + "</p>\r\n";
}

inline std::string Oracle(const std::string& article) {
  if (article.empty()) return "";
  std::string out;
  for (const std::string& line : Lines(article)) out += OracleLine(line);
  return out;
}

// The output's size at each turn: before and after every line.
inline std::vector<size_t> OracleTurns(const std::string& article) {
  std::vector<size_t> turns;
  if (article.empty()) return turns;
  size_t size = 0;
  for (const std::string& line : Lines(article)) {
    turns.push_back(size);
    size += OracleLine(line).size();
    turns.push_back(size);
  }
  return turns;
}

inline std::string OracleBlock(const std::string& article, const std::string& separator = "%BREAK%") {
  if (article.empty()) return "";
  return Oracle(article) + "\r\n" + separator + "\r\n\r\n";
}

// The three articles of the worked example and the 77 bytes they give.
inline const char kArticleA[] = "Hello\r\n\r\n   \r\nWorld";
inline const char kArticleB[] = "Line one\r\n";
inline const char kWorkedMaster[] =
    "<p>Hello</p>\r\n\r\n\r\n<p>World</p>\r\n\r\n%BREAK%\r\n\r\n"
    "<p>Line one</p>\r\n\r\n\r\n%BREAK%\r\n\r\n";

// Articles whose lines cross the places where pieces are cut.
struct CutCase {
  const char* what;
  std::string article;
};
inline const std::vector<CutCase>& CutCases() {
  static const std::vector<CutCase> cases = {
      {"CR LF across pieces", "ab\r\ncd\r\nef\r\n\r\ngh"},
      {"CR CR LF", "a\r\r\nb\r\r\r\n\r\r\n"},
      {"spaces longer than a piece, then content", std::string(40, ' ') + "x" + std::string(23, ' ') + "\r\nz"},
      {"spaces only, longer than a piece", std::string(45, ' ') + "\r\n" + std::string(19, ' ')},
      {"lone LF", "a\nb\r\n\n\r\n \n "},
      {"empty", ""},
      {"last byte CR", "line one\r\nline two\r"},
      {"CR alone", "\r"},
      {"break only", "\r\n"},
      {"long line", std::string(100, 'q') + "\r\n" + std::string(3, 'r')},
  };
  return cases;
}

}  // namespace qmtest
