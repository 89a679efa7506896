// Names outside the ANSI code page. The core speaks bytes of the code page,
// so the lister hands such a name over in a wide form: kWideMark followed
// by the name's UTF-16 units in UTF-8 (a lone surrogate as its own three
// bytes). No code-page name starts with that byte, since a Windows name
// holds no control character, so article paths, the folder joined to a
// listed name, open the very file that was listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fsys::win32 {

constexpr char kWideMark = '\x01';

// The name as the core holds it: the code page's bytes when they give the
// name back exactly, the wide form otherwise.
std::string CoreName(const wchar_t* name);
// A core path for the W functions: the folder part crosses from the code
// page, a last component in the wide form is decoded.
std::wstring WidePath(const std::string& path);
// The plain conversion from the code page, for typed paths.
std::wstring FromCodePage(const std::string& text);
// A name's UTF-16 units, or nothing when it is not in the wide form.
bool DecodeWide(const std::string& name, std::wstring& out);
// A UTF-16 text in the code page, each letter it lacks shown as "?".
std::string ToCodePage(const std::wstring& text);
// The code point at `i`, a surrogate pair taken whole and a lone surrogate
// as itself; `i` moves past it.
uint32_t NextCodePoint(const std::wstring& text, size_t& i);

}  // namespace fsys::win32
