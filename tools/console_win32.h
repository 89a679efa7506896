// Bytes of a code page, given in pieces, as UTF-16: a character split
// between two pieces waits for its rest.
#pragma once

#include <string>

namespace tools {

// When standard output or error is a console, what the tool writes there
// reaches it through WriteConsoleW, converted from the ANSI code page, so
// "ü" shows as "ü" whatever the console's code page; a pipe or a file
// still gets the code page's bytes.
void UseConsoleText();

class CodePageText {
 public:
  explicit CodePageText(unsigned codePage) : codePage_(codePage) {}
  // The text of the complete characters so far.
  std::wstring Take(const char* data, size_t size);
  // What is left at the end, however incomplete.
  std::wstring Rest();

 private:
  size_t Complete() const;  // bytes of held_ that end a character
  unsigned codePage_;
  std::string held_;
};

}  // namespace tools
