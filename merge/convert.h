// Article conversion on bytes, streaming. CR, LF and space are single bytes
// in every ANSI code page and UTF-8, and never part of a multi-byte
// character, so the lines found here are the lines of the decoded text;
// every other byte reaches the master unchanged.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

// SSE2 finds the line breaks where the processor has it: always on x86-64,
// and on 32-bit x86, which need not have it, when cpuid says so; the
// eight-byte integer search serves every other processor.
#if defined(__SSE2__)
#include <emmintrin.h>
#define QM_SSE2_FN inline
#define QM_HAS_SSE2_FN 1
#elif defined(__i386__) && defined(__GNUC__)
#include <emmintrin.h>
#define QM_SSE2_FN __attribute__((target("sse2"))) inline
#define QM_HAS_SSE2_FN 1
#endif

#include "merge/buffer.h"

namespace merge {

// Where converted text goes: one buffer that either grows to hold a whole
// article block, or stays within a bound and hands its bytes to a sink
// whenever it fills up. Flush hands the rest to the sink.
class Output {
 public:
  // Bytes past the asked-for room that may be written and then
  // overwritten, so that short lines are copied in one wide move.
  static constexpr size_t kSlack = 32;
  // The sink answers false when it could not take the bytes; the output
  // then drops all that follows, and Failed() says so.
  using Sink = std::function<bool(const char*, size_t)>;
  static constexpr size_t kUnbounded = 0;

  // The next article, without a sink: grown as needed.
  void Start() { Start(nullptr, kUnbounded); }
  // The next article: grown as needed when `bound` is kUnbounded, else at
  // most about `bound` bytes are held before they go to `sink`.
  void Start(Sink sink, size_t bound) {
    sink_ = std::move(sink);
    bounded_ = bound != kUnbounded;
    failed_ = false;
    if (bounded_) {
      buf_.clear();
      buf_.reserve(bound + kSlack);
    }
    Reset();
    if (bounded_) limit_ = buf_.data() + bound;
  }

  // The end of what was written, and how far Room reaches without asking;
  // the slack lies beyond.
  char* end() const { return end_; }
  char* limit() const { return limit_; }
  void SetEnd(char* end) { end_ = end; }
  // Room for `n` bytes at the end, plus the slack.
  char* Room(size_t n) {
    if (n > static_cast<size_t>(limit_ - end_)) MakeRoom(n);
    return end_;
  }

  // Bytes of any length; a bounded buffer hands on what it cannot hold.
  void Put(const char* p, size_t n) {
    for (;;) {
      const size_t room = static_cast<size_t>(limit_ - end_);
      if (n <= room) {
        if (n) std::memcpy(end_, p, n);
        end_ += n;
        return;
      }
      if (!bounded_) {
        MakeRoom(n);
        continue;
      }
      std::memcpy(end_, p, room);
      end_ += room;
      p += room;
      n -= room;
      Flush();
    }
  }
  void Put(std::string_view s) { Put(s.data(), s.size()); }
  void Fill(char c, size_t n) {
    for (;;) {
      const size_t room = static_cast<size_t>(limit_ - end_);
      const size_t take = n < room ? n : room;
      if (take) std::memset(end_, c, take);
      end_ += take;
      n -= take;
      if (n == 0) return;
      if (bounded_)
        Flush();
      else
        MakeRoom(n);
    }
  }

  // Hands everything held to the sink.
  void Flush() {
    if (!sink_ || empty()) return;
    if (!failed_ && !sink_(buf_.data(), size())) failed_ = true;
    end_ = buf_.data();
  }
  bool Failed() const { return failed_; }

  size_t size() const { return static_cast<size_t>(end_ - buf_.data()); }
  bool empty() const { return end_ == buf_.data(); }
  std::string_view view() const { return {buf_.data(), size()}; }
  void Release() {
    buf_.Release();
    sink_ = nullptr;
    bounded_ = failed_ = false;
    Reset();
  }

 private:
  void Reset() {
    end_ = buf_.data();
    limit_ = buf_.capacity() > kSlack ? buf_.data() + buf_.capacity() - kSlack : end_;
  }

  void MakeRoom(size_t n) {
    if (bounded_) {
      Flush();
      if (n <= static_cast<size_t>(limit_ - end_)) return;
    }
    // Grown: a whole block, or a bound too small for one request.
    const size_t used = size();
    buf_.resize(used);
    buf_.Extend(n + kSlack);
    end_ = buf_.data() + used;
    limit_ = buf_.data() + buf_.capacity() - kSlack;
  }

  Buffer buf_;  // only its room is used; the size lives in end_
  Sink sink_;
  bool bounded_ = false;
  bool failed_ = false;
  char* end_ = nullptr;
  char* limit_ = nullptr;
};

// The conversion rule: a line that holds more than spaces goes out as
// kParaOpen, the line, kParaClose; any other line, blank, as kLineBreak
// alone. Its texts are here; whether a line is blank is asked in two ways,
// which must agree:
// - IsBlank, for a line of more than 8 bytes (or near the piece's end),
//   and, through Converter::Partial, for a line split across pieces;
// - the 8-byte test of Converter::Feed, one masked compare for a line of
//   8 bytes or fewer, kept apart as the hot path of short lines.
inline constexpr std::string_view kParaOpen = "<p>";
inline constexpr std::string_view kParaClose = "</p>\r\n";
inline constexpr std::string_view kLineBreak = "\r\n";
// What a line's output adds to the line's own bytes, at most. A blank
// line's kLineBreak must fit in it too: room asked for `len + kParaExtra`
// holds either output, and the short-line path of Converter::Feed writes
// the paragraph first and then the line break over its opening.
inline constexpr size_t kParaExtra = kParaOpen.size() + kParaClose.size();
static_assert(kParaOpen.size() >= kLineBreak.size());

// A blank line: empty, or nothing but spaces.
inline bool IsBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// Words of eight bytes are read as numbers whose lowest byte comes first.
static_assert(std::endian::native == std::endian::little);
inline constexpr uint64_t kOnes = 0x0101010101010101ull;  // 1 in every byte

// The bytes of the 64 at `p` that are LF, and those that are CR, as bit
// masks: bit i stands for p[i]. Two ways, which give the same masks.

// Eight bytes at a time: a byte equal to the one looked for becomes zero
// after the xor; its top bit is then set alone, and the multiplication
// gathers the eight top bits into one byte.
inline void Match64Words(const char* p, uint64_t& lf, uint64_t& cr) {
  constexpr uint64_t kLow7 = kOnes * 0x7F, kHigh = kOnes * 0x80;
  constexpr uint64_t kGather = 0x0102040810204080ull;
  auto bits = [](uint64_t x) { return (((~(((x & kLow7) + kLow7) | x) & kHigh) >> 7) * kGather) >> 56; };
  lf = cr = 0;
  for (int i = 0; i < 8; ++i) {
    uint64_t w;
    std::memcpy(&w, p + 8 * i, 8);
    lf |= bits(w ^ kOnes * '\n') << (8 * i);
    cr |= bits(w ^ kOnes * '\r') << (8 * i);
  }
}

#if defined(QM_HAS_SSE2_FN)
// Sixteen bytes at a time with SSE2 compares.
QM_SSE2_FN void Match64Sse2(const char* p, uint64_t& lf, uint64_t& cr) {
  const __m128i kLf = _mm_set1_epi8('\n'), kCr = _mm_set1_epi8('\r');
  lf = cr = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    lf |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, kLf)))) << (16 * i);
    cr |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, kCr)))) << (16 * i);
  }
}
#endif

// Whether this processor runs SSE2: known when the build requires it,
// else asked of cpuid.
inline bool ProcessorHasSse2() {
#if defined(__SSE2__)
  return true;
#elif defined(QM_HAS_SSE2_FN)
  __builtin_cpu_init();  // may run before the library's own constructor
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

// The search in use, chosen once at start; tests and benchmarks set it to
// try each way (Sse2 only where ProcessorHasSse2()).
enum class LineSearch { Words, Sse2 };
inline LineSearch g_lineSearch = ProcessorHasSse2() ? LineSearch::Sse2 : LineSearch::Words;

inline void Match64(const char* p, uint64_t& lf, uint64_t& cr) {
#if defined(QM_HAS_SSE2_FN)
  if (g_lineSearch == LineSearch::Sse2) return Match64Sse2(p, lf, cr);
#endif
  Match64Words(p, lf, cr);
}

// The CR LF pairs in [p, end), in order, found 64 bytes at a time: each
// block gives a mask of its LF bytes that follow a CR, so that a short
// line costs a few operations and a long one almost nothing. The byte
// before `p` is never a CR that pairs with an LF at `p`. Along the way it
// sets `loneLf` when an LF stands without its CR.
class Breaks {
 public:
  Breaks(const char* p, const char* end, bool& loneLf)
      : base_(p), left_(static_cast<size_t>(end - p)), lone_(loneLf) {
    Block();
  }

  // The CR of the next CR LF, or `end` when there is none.
  const char* Next() {
    while (mask_ == 0) {
      if (left_ <= 64) return base_ + left_;
      base_ += 64;
      left_ -= 64;
      Block();
    }
    const int i = std::countr_zero(mask_);
    mask_ &= mask_ - 1;
    return base_ + i - 1;
  }

 private:
  void Block() {
    uint64_t lf, cr;
    if (left_ >= 64) {
      Match64(base_, lf, cr);
    } else {
      // The last block: the bytes past the end read as 0, neither CR nor LF.
      char last[64] = {};
      std::memcpy(last, base_, left_);
      Match64(last, lf, cr);
    }
    mask_ = lf & ((cr << 1) | carry_);
    // Rare, so a branch that is never taken costs less than a running or.
    if (lf != mask_) lone_ = true;
    carry_ = cr >> 63;
  }

  const char* base_;
  size_t left_;
  uint64_t mask_ = 0, carry_ = 0;
  bool& lone_;
};

// Converts an article handed over in pieces of any size by the rule above;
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
    Breaks breaks(p, end, loneLf_);
    // The rest of a line begun in an earlier piece.
    if (content_ || spaces_ != 0) {
      const char* eol = breaks.Next();
      if (eol == end) return Tail(p, end);
      Partial(p, eol);
      EndLine();
      p = eol + 2;
    }
    // Lines that lie whole in this piece. The output's end and limit stay
    // in locals: nothing touches the output during a turn.
    char* d = out_.end();
    char* limit = out_.limit();
    for (;;) {
      const char* eol = breaks.Next();
      if (eol == end) break;
      const size_t len = static_cast<size_t>(eol - p);
      if (len + kParaExtra > static_cast<size_t>(limit - d)) {
        out_.SetEnd(d);
        d = out_.Room(len + kParaExtra);
        limit = out_.limit();
      }
      if (len <= 8 && end - p >= 8) {
        // A short line without branches: the paragraph is written, and
        // for a blank line its first two bytes become the line break and
        // the end stays after them. Eight bytes are loaded and copied
        // whatever the line's length, so eight must remain in the piece:
        // past a short line they are its CR LF and the next line's bytes,
        // never beyond the caller's buffer; the output's slack takes the
        // excess of the copy.
        uint64_t w;
        std::memcpy(&w, p, 8);
        // The line's `len` bytes as a mask. One shift by 8 * len would be
        // a shift by 64 for a line of 8: undefined in C++, and on x86 a
        // shift by 0, an empty mask, and every 8-byte line blank. Two
        // shifts by 32 give 0, and the mask all ones.
        const uint64_t mask = ((uint64_t{1} << (4 * len)) << (4 * len)) - 1;
        const bool blank = ((w ^ kOnes * ' ') & mask) == 0;
        Paragraph(d, p, len, 8);
        const uint16_t head = blank ? kBreakWord : kOpenWord;
        std::memcpy(d, &head, sizeof head);
        d += blank ? kLineBreak.size() : len + kParaExtra;
      } else if (IsBlank(p, len)) {
        std::memcpy(d, kLineBreak.data(), kLineBreak.size());
        d += kLineBreak.size();
      } else {
        // One wide move for a short line; the slack takes the excess.
        d = Paragraph(d, p, len, len <= 16 && end - p >= 16 ? 16 : len);
      }
      out_.SetEnd(d);
      turn_();
      turn_();
      p = eol + 2;
    }
    Tail(p, end);
  }

  // Whether an LF of the bytes fed so far stood without a CR before it:
  // the article's lines may end the Linux way, which this rule ignores.
  bool LoneLf() const { return loneLf_; }

  // The end of the article: its last line is closed.
  void Finish() {
    if (!started_) return;
    if (pendingCr_) {
      pendingCr_ = false;
      Partial(kCr, kCr + 1);
    }
    out_.Put(content_ ? kParaClose : kLineBreak);
    content_ = false;
    spaces_ = 0;
    started_ = false;
    turn_();
  }

 private:
  static constexpr char kCr[] = "\r";
  // The first two bytes of a paragraph, and the line break, as words.
  static constexpr uint16_t Word(std::string_view two) {
    return static_cast<uint16_t>(static_cast<uint8_t>(two[0]) | static_cast<uint8_t>(two[1]) << 8);
  }
  static constexpr uint16_t kOpenWord = Word(kParaOpen), kBreakWord = Word(kLineBreak);
  // The line break is all of kBreakWord; kOpenWord is the start of kParaOpen.
  static_assert(kLineBreak.size() == sizeof kBreakWord && kParaOpen.size() >= sizeof kOpenWord);

  // A paragraph at `d`: kParaOpen, the line's `len` bytes (`copy` bytes
  // are moved, the excess lands in the slack), kParaClose. Returns its end.
  static char* Paragraph(char* d, const char* line, size_t len, size_t copy) {
    std::memcpy(d, kParaOpen.data(), kParaOpen.size());
    d += kParaOpen.size();
    std::memcpy(d, line, copy);
    d += len;
    std::memcpy(d, kParaClose.data(), kParaClose.size());
    return d + kParaClose.size();
  }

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
      if (IsBlank(p, static_cast<size_t>(e - p))) {
        spaces_ += static_cast<size_t>(e - p);
        return;
      }
      out_.Put(kParaOpen);
      out_.Fill(' ', spaces_);
      spaces_ = 0;
      content_ = true;
    }
    out_.Put(p, static_cast<size_t>(e - p));
  }

  // A CR LF: the current line is closed and the next one begins.
  void EndLine() {
    out_.Put(content_ ? kParaClose : kLineBreak);
    content_ = false;
    spaces_ = 0;
    turn_();
    turn_();
  }

  Output& out_;
  Turn turn_;
  bool started_ = false;    // a byte of the article has been seen
  bool pendingCr_ = false;  // the last piece ended with a CR
  bool loneLf_ = false;     // an LF followed no CR
  bool content_ = false;    // kParaOpen is out: the line holds more than spaces
  size_t spaces_ = 0;       // spaces of a line not yet known to be blank
};

// Closes converted text into an article block: CR LF, separator, CR LF CR LF.
inline void CloseBlock(Output& out, std::string_view separator) {
  out.Put(kLineBreak);
  out.Put(separator);
  out.Put(kLineBreak);
  out.Put(kLineBreak);
}

}  // namespace merge
