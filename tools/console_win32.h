// Bytes of a code page, given in pieces, as UTF-16: a character split
// between two pieces waits for its rest.
#pragma once

#include <string>

namespace tools {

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
