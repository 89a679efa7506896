// Text between Windows, which speaks UTF-16, and the core, which speaks
// bytes of the ANSI code page. Every text that comes from Windows (a
// listed name, a field, the picker, a drop, the command line) takes the
// core's form here: each letter that the code page gives back exactly
// stays its bytes; letters it cannot (one it lacks, or a best fit that
// would turn "ł" into "l") go, as many as follow one another, into a
// marked run: kWideMark, their UTF-16 in UTF-8 (a lone surrogate as its
// own three bytes; the marks' own letters in two bytes) and kWideEnd.
// Windows names hold no control character, so no name of the code page
// holds a mark, and a run never holds a separator or a mark's byte: the
// core splits, joins and compares such texts as bytes (".txt" stays
// bytes), and WideText gives back exactly the text that came in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fsys::win32 {

constexpr char kWideMark = '\x01';
constexpr char kWideEnd = '\x02';

// A text, a name or a path, as the core holds it.
std::string CoreText(const std::wstring& text);
// The UTF-16 of a core text: marked runs decoded, the rest from the code
// page. Exactly the text CoreText was given.
std::wstring WideText(const std::string& text);
// The plain conversion from the code page.
std::wstring FromCodePage(const std::string& text);
// Whether a core text holds a marked run.
inline bool HasWide(const std::string& text) { return text.find(kWideMark) != std::string::npos; }
// A UTF-16 text in the code page, each letter it lacks shown as "?".
std::string ToCodePage(const std::wstring& text);
// The code point at `i`, a surrogate pair taken whole and a lone surrogate
// as itself; `i` moves past it.
uint32_t NextCodePoint(const std::wstring& text, size_t& i);

}  // namespace fsys::win32
