// The console relay's decoding: code-page bytes arrive in pieces of any
// size, and a character split between two pieces waits for its rest.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tools/console_win32.h"

namespace {

// Every split of `bytes` into two pieces gives `want`.
void EverySplit(unsigned codePage, const std::string& bytes, const std::wstring& want) {
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    tools::CodePageText text(codePage);
    std::wstring got = text.Take(bytes.data(), cut);
    got += text.Take(bytes.data() + cut, bytes.size() - cut);
    got += text.Rest();
    EXPECT_EQ(got, want) << "code page " << codePage << ", cut at " << cut;
  }
}

TEST(ConsoleText, CharactersSplitBetweenPieces) {
  EverySplit(1252, "gr\xFC\xDF\r\n", L"gr\u00FC\u00DF\r\n");                        // Western: "grüß"
  EverySplit(932, "a\x82\xA0\x93\xFA.txt", L"a\u3042\u65E5.txt");                 // Japanese: two double-byte
  EverySplit(CP_UTF8, "\xD0\x9F \xF0\x9F\x98\x80!", L"\u041F \U0001F600!");        // Cyrillic and an emoji
}

TEST(ConsoleText, AnIncompleteEndIsStillShown) {
  tools::CodePageText text(932);
  EXPECT_EQ(text.Take("a\x82", 2), L"a");
  EXPECT_FALSE(text.Rest().empty());
  EXPECT_TRUE(text.Rest().empty());
}

}  // namespace
