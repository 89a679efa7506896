// Writes the benchmark corpora into a folder, the same bytes on every run
// (fixed seed):
//   many/         10,000 articles of about 2 to 3 KB, CR LF, a quarter of
//                 the lines blank or spaces only
//   tiny/         32,767 one-line articles
//   big/          one article of about 200 MB in about 2 million lines
//   huge-line/    one article of 100 MB with no line break
//   short-lines/  one article of 256 MB of the line "ab" CR LF, a fifth of
//                 the lines blank or spaces only
//   short-64/     the same, 64 MB, to show that the time grows linearly
//   wine/         one article of 2.5 GB of lines as in big, for the Windows
//                 build, and in expected-bytes the size of its master
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

std::mt19937_64 rng(20261213);

std::string Line(size_t len) {
  static const char kWords[] = "abcdefghijklmnopqrstuvwxyz     ,.<>&";
  std::string s;
  s.reserve(len);
  for (size_t i = 0; i < len; ++i) s += kWords[rng() % (sizeof kWords - 1)];
  if (!s.empty() && s[0] == ' ') s[0] = 'x';
  return s;
}

std::string BlankOrText(size_t len) {
  if (rng() % 4 == 0) return std::string(rng() % 4, ' ');
  return Line(len);
}

void Write(const std::filesystem::path& p, const std::string& bytes, int times = 1) {
  FILE* f = std::fopen(p.string().c_str(), "wb");
  bool ok = f != nullptr;
  for (int i = 0; ok && i < times; ++i) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!ok || std::fclose(f) != 0) {
    std::perror(p.string().c_str());
    std::exit(1);
  }
}

std::string ShortLines(size_t bytes) {
  std::string s;
  s.reserve(bytes + 8);
  while (s.size() < bytes) {
    if (rng() % 5 == 0)
      s.append(rng() % 3, ' ');
    else
      s += "ab";
    s += "\r\n";
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-corpus FOLDER\n");
    return 64;
  }
  const std::filesystem::path root = argv[1];
  for (const char* sub : {"many", "tiny", "big", "huge-line", "short-lines", "short-64", "wine", "out"})
    std::filesystem::create_directories(root / sub);

  for (int i = 0; i < 10000; ++i) {
    std::string a;
    const size_t target = 2048 + rng() % 1024;
    while (a.size() < target) a += BlankOrText(20 + rng() % 100) + "\r\n";
    char name[32];
    std::snprintf(name, sizeof name, "article%05d.txt", i);
    Write(root / "many" / name, a);
  }
  for (int i = 0; i < 32767; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "t%05d.txt", i);
    Write(root / "tiny" / name, Line(30 + rng() % 40) + "\r\n");
  }
  std::string big;
  big.reserve(210u << 20);
  while (big.size() < (200u << 20)) big += BlankOrText(60 + rng() % 80) + "\r\n";
  Write(root / "big" / "big.txt", big);
  big = std::string();

  Write(root / "huge-line" / "huge.txt", std::string(100u << 20, 'x'));
  Write(root / "short-lines" / "short.txt", ShortLines(256u << 20));
  Write(root / "short-64" / "short.txt", ShortLines(64u << 20));

  // 2.5 GB: a block of lines written again and again. Every line gives
  // its length + 9 bytes, or 2 when blank; the article ends with CR LF, so
  // an empty last line and the block's end follow.
  std::string lines;
  unsigned long long out = 0;
  while (lines.size() < (32u << 20)) {
    const std::string line = BlankOrText(60 + rng() % 80);
    lines += line + "\r\n";
    out += line.find_first_not_of(' ') == std::string::npos ? 2 : line.size() + 9;
  }
  const int times = static_cast<int>((2500ull << 20) / lines.size()) + 1;
  Write(root / "wine" / "wine.txt", lines, times);
  const std::string expect = std::to_string(out * times + 2 + 2 + 7 + 4) + "\n";
  Write(root / "expected-bytes", expect);
  return 0;
}
