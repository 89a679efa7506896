// Article conversion on bytes. CR, LF and space are single bytes in every
// ANSI code page and UTF-8, and never part of a multi-byte character, so
// the lines found here are the lines of the decoded text; every other byte
// reaches the master unchanged.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "merge/buffer.h"

namespace merge {

// Room for `n` more bytes at the end of `out`, and taking what was used.
inline char* Extend(std::string& out, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  return out.data() + at;
}
inline void Commit(std::string& out, const char* end) { out.resize(static_cast<size_t>(end - out.data())); }

inline bool IsBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// Where the line that starts at `p` ends: at its CR LF, or at `end`.
inline const char* LineEnd(const char* p, const char* end) {
  for (const char* q = p; q < end;) {
    const void* lf = std::memchr(q, '\n', static_cast<size_t>(end - q));
    if (lf == nullptr) break;
    const char* l = static_cast<const char*>(lf);
    if (l > p && l[-1] == '\r') return l - 1;
    q = l + 1;
  }
  return end;
}

// Appends the converted text of `article` to `out`: "<p>" line "</p>" CR LF
// for a line that holds more than spaces, CR LF alone for any other. Lines
// end at CR LF only. `turn` runs before each line is examined and after its
// output is appended; an empty article gives no output and no turn.
// `Out` is std::string or merge::Buffer.
template <class Out, class Turn>
void ConvertArticle(std::string_view article, Out& out, Turn&& turn) {
  if (article.empty()) return;
  const char* p = article.data();
  const char* const end = p + article.size();
  for (;;) {
    // The next CR LF; a lone CR or LF belongs to its line.
    const char* eol = LineEnd(p, end);
    turn();
    const size_t n = static_cast<size_t>(eol - p);
    // One capacity check per line.
    char* d = Extend(out, n + 9);
    if (IsBlank(p, n)) {
      std::memcpy(d, "\r\n", 2);
      d += 2;
    } else {
      std::memcpy(d, "<p>", 3);
      std::memcpy(d + 3, p, n);
      std::memcpy(d + 3 + n, "</p>\r\n", 6);
      d += n + 9;
    }
    Commit(out, d);
    turn();
    if (eol == end) break;
    p = eol + 2;
  }
}

// The same conversion inside one buffer: the article lies at
// buf[at, at + len) and its converted text is written from buf[0], ahead of
// the bytes still to be read, so that a large article needs one buffer, not
// two. When a line's output would reach bytes not yet read, the rest of the
// article moves further back. Returns the converted text's size.
template <class Turn>
size_t ConvertArticleInPlace(Buffer& buf, size_t at, size_t len, Turn&& turn) {
  if (len == 0) return 0;
  size_t out = 0, in = at, end = at + len;
  for (;;) {
    const size_t n = static_cast<size_t>(LineEnd(buf.data() + in, buf.data() + end) - (buf.data() + in));
    const size_t term = in + n == end ? 0 : 2;
    turn();
    const bool blank = IsBlank(buf.data() + in, n);
    const size_t need = blank ? 2 : n + 9;
    if (out + need > in + n + term) {
      const size_t rest = end - in, slack = rest / 8 + 4096;
      Buffer next;
      next.resize(out + slack + rest);
      std::memcpy(next.data(), buf.data(), out);
      std::memcpy(next.data() + out + slack, buf.data() + in, rest);
      buf.swap(next);
      in = out + slack;
      end = in + rest;
    }
    char* d = buf.data() + out;
    if (blank) {
      std::memcpy(d, "\r\n", 2);
      out += 2;
    } else {
      // "<p>" ends before the line starts, so the line is not overwritten.
      std::memcpy(d, "<p>", 3);
      std::memmove(d + 3, buf.data() + in, n);
      std::memcpy(d + 3 + n, "</p>\r\n", 6);
      out += n + 9;
    }
    turn();
    if (term == 0) break;
    in += n + 2;
  }
  return out;
}

inline std::string ConvertArticle(std::string_view article) {
  std::string out;
  ConvertArticle(article, out, [] {});
  return out;
}

// Closes converted text into an article block: CR LF, separator, CR LF CR LF.
template <class Out>
void MakeArticleBlockInPlace(Out& converted, std::string_view separator) {
  converted.append("\r\n", 2);
  converted.append(separator.data(), separator.size());
  converted.append("\r\n\r\n", 4);
}

inline std::string MakeArticleBlock(std::string converted, std::string_view separator) {
  MakeArticleBlockInPlace(converted, separator);
  return converted;
}

}  // namespace merge
