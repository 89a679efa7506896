// Writes the three benchmark corpora into a folder, the same bytes on every
// run (fixed seed):
//   many/  10,000 articles of about 2 to 3 KB, CR LF, a quarter of the
//          lines blank or spaces only
//   tiny/  32,767 one-line articles
//   big/   one article of about 200 MB in about 2 million lines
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

void Write(const std::filesystem::path& p, const std::string& bytes) {
  FILE* f = std::fopen(p.string().c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(p.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-corpus FOLDER\n");
    return 64;
  }
  const std::filesystem::path root = argv[1];
  for (const char* sub : {"many", "tiny", "big", "out"}) std::filesystem::create_directories(root / sub);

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
  return 0;
}
