// Article conversion on bytes, streaming. CR, LF and space are single bytes
// in every ANSI code page and UTF-8, and never part of a multi-byte
// character, so the lines found here are the lines of the decoded text;
// every other byte reaches the master unchanged.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "merge/buffer.h"

namespace merge {

// Where converted text goes: one buffer that either grows to hold a whole
// article block, or, given a sink, stays within a bound and hands its bytes
// to the sink whenever it fills up.
class Output {
 public:
  // Bytes past the asked-for room that may be written and then
  // overwritten, so that short lines are copied in one wide move.
  static constexpr size_t kSlack = 32;
  using Sink = std::function<void(const char*, size_t)>;

  // The next article: grown as needed.
  void Start() {
    buf_.clear();
    sink_ = nullptr;
    limit_ = buf_.capacity();
  }
  // The next article: at most about `bound` bytes are held before they go
  // to `sink`, which throws when it cannot take them.
  void Start(size_t bound, Sink sink) {
    buf_.clear();
    sink_ = std::move(sink);
    buf_.reserve(bound + kSlack);
    limit_ = bound + kSlack;
  }

  // Room for `n` bytes at the end, plus the slack.
  char* Room(size_t n) {
    if (buf_.size() + n + kSlack > limit_) MakeRoom(n);
    return buf_.data() + buf_.size();
  }
  void Commit(const char* end) { buf_.SetEnd(end); }

  // Bytes of any length; a bounded buffer hands on what it cannot hold.
  void Put(const char* p, size_t n) {
    for (;;) {
      const size_t room = Free();
      if (n <= room) {
        if (n) std::memcpy(buf_.data() + buf_.size(), p, n);
        buf_.resize(buf_.size() + n);
        return;
      }
      if (!sink_) {
        MakeRoom(n);
        continue;
      }
      std::memcpy(buf_.data() + buf_.size(), p, room);
      buf_.resize(buf_.size() + room);
      p += room;
      n -= room;
      Flush();
    }
  }
  void Put(std::string_view s) { Put(s.data(), s.size()); }
  void Fill(char c, size_t n) {
    for (;;) {
      const size_t room = Free();
      const size_t take = n < room ? n : room;
      if (take) std::memset(buf_.data() + buf_.size(), c, take);
      buf_.resize(buf_.size() + take);
      n -= take;
      if (n == 0) return;
      if (sink_)
        Flush();
      else
        MakeRoom(n);
    }
  }

  // Hands everything held to the sink.
  void Flush() {
    if (!sink_ || buf_.empty()) return;
    sink_(buf_.data(), buf_.size());
    buf_.clear();
  }

  bool empty() const { return buf_.empty(); }
  std::string_view view() const { return buf_.view(); }
  void Release() {
    buf_.Release();
    sink_ = nullptr;
    limit_ = 0;
  }

 private:
  size_t Free() const { return limit_ > buf_.size() + kSlack ? limit_ - buf_.size() - kSlack : 0; }

  void MakeRoom(size_t n) {
    if (sink_) {
      Flush();
      if (n + kSlack <= limit_) return;
    }
    // Grown: a whole block, or a bound too small for one request.
    buf_.Extend(n + kSlack);
    limit_ = buf_.capacity();
  }

  Buffer buf_;
  Sink sink_;
  size_t limit_ = 0;
};

inline bool IsBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// Where the line that starts at `p` ends: at its CR LF, or at `end`. The
// byte before `p` is never a CR that pairs with an LF at `p`.
inline const char* LineEnd(const char* p, const char* end) {
  const char* q = p;
  for (;;) {
    // Short lines are common: their bytes are looked at one by one, which
    // costs less than a call; longer ones go to memchr.
    const char* stop = end - q > 16 ? q + 16 : end;
    while (q < stop && *q != '\n') ++q;
    if (q == stop) {
      if (q == end) return end;
      q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(end - q)));
      if (q == nullptr) return end;
    }
    if (q > p && q[-1] == '\r') return q - 1;
    ++q;
  }
}

// Converts an article handed over in pieces of any size: "<p>" line "</p>"
// CR LF for a line that holds more than spaces, CR LF alone for any other;
// lines end at CR LF only. The output does not depend on where the pieces
// were cut. `turn` runs before each line is examined and after its output
// has been put out; an empty article gives no output and no turn.
template <class Turn>
class Converter {
 public:
  Converter(Output& out, Turn turn) : out_(out), turn_(std::move(turn)) {}

  void Feed(const char* p, size_t n) {
    if (n == 0) return;
    const char* const end = p + n;
    if (!started_) {
      started_ = true;
      turn_();
    }
    // A CR at the end of the last piece: a line break if this piece
    // begins with its LF, otherwise a byte of its line.
    if (pendingCr_) {
      pendingCr_ = false;
      if (*p == '\n') {
        EndLine();
        ++p;
      } else {
        Partial(kCr, kCr + 1);
      }
    }
    // The rest of a line begun in an earlier piece.
    if (content_ || spaces_ != 0) {
      const char* eol = LineEnd(p, end);
      if (eol == end) return Tail(p, end);
      Partial(p, eol);
      EndLine();
      p = eol + 2;
    }
    // Lines that lie whole in this piece.
    for (;;) {
      const char* eol = LineEnd(p, end);
      if (eol == end) break;
      const size_t n = static_cast<size_t>(eol - p);
      char* d = out_.Room(n + 9);
      if (n == 0 || (*p == ' ' && IsBlank(p, n))) {
        std::memcpy(d, "\r\n", 2);
        d += 2;
      } else {
        std::memcpy(d, "<p>", 3);
        // One wide move for a short line; the slack takes the excess.
        if (n <= 16 && end - p >= 16)
          std::memcpy(d + 3, p, 16);
        else
          std::memcpy(d + 3, p, n);
        std::memcpy(d + 3 + n, "</p>\r\n", 6);
        d += n + 9;
      }
      out_.Commit(d);
      turn_();
      turn_();
      p = eol + 2;
    }
    Tail(p, end);
  }

  // The end of the article: its last line is closed.
  void Finish() {
    if (!started_) return;
    if (pendingCr_) {
      pendingCr_ = false;
      Partial(kCr, kCr + 1);
    }
    out_.Put(content_ ? std::string_view("</p>\r\n") : std::string_view("\r\n"));
    content_ = false;
    spaces_ = 0;
    started_ = false;
    turn_();
  }

 private:
  static constexpr char kCr[] = "\r";

  // Bytes of the current line that end a piece; a CR there waits for the
  // next piece to tell whether an LF follows.
  void Tail(const char* p, const char* end) {
    if (p < end && end[-1] == '\r') {
      pendingCr_ = true;
      --end;
    }
    Partial(p, end);
  }

  // Bytes of the current line that do not end it. Spaces are only counted
  // until the line is known to hold more than spaces.
  void Partial(const char* p, const char* e) {
    if (p == e) return;
    if (!content_) {
      const char* q = p;
      while (q < e && *q == ' ') ++q;
      if (q == e) {
        spaces_ += static_cast<size_t>(e - p);
        return;
      }
      out_.Put("<p>", 3);
      out_.Fill(' ', spaces_);
      spaces_ = 0;
      content_ = true;
    }
    out_.Put(p, static_cast<size_t>(e - p));
  }

  // A CR LF: the current line is closed and the next one begins.
  void EndLine() {
    out_.Put(content_ ? std::string_view("</p>\r\n") : std::string_view("\r\n"));
    content_ = false;
    spaces_ = 0;
    turn_();
    turn_();
  }

  Output& out_;
  Turn turn_;
  bool started_ = false;    // a byte of the article has been seen
  bool pendingCr_ = false;  // the last piece ended with a CR
  bool content_ = false;    // "<p>" is out: the line holds more than spaces
  size_t spaces_ = 0;       // spaces of a line not yet known to be blank
};

// Closes converted text into an article block: CR LF, separator, CR LF CR LF.
inline void CloseBlock(Output& out, std::string_view separator) {
  out.Put("\r\n", 2);
  out.Put(separator);
  out.Put("\r\n\r\n", 4);
}

}  // namespace merge
