// The floor for folders of small articles: only the system calls that a
// merge run makes for them, converting nothing.
//   floor-loop INPUT_FOLDER MASTER_PATH
// Lists the folder's "*.txt" files in name order; for each: open, fstat,
// one read and close, then open the master, one write of the bytes read,
// and close.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor-loop INPUT_FOLDER MASTER_PATH\n");
    return 64;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return 1;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());

  std::vector<char> buf;
  for (const std::string& n : names) {
    const int fd = open((folder + n).c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    const size_t size = static_cast<size_t>(st.st_size);
    if (buf.size() < size) buf.resize(size);
    if (read(fd, buf.data(), size) != static_cast<ssize_t>(size)) return 1;
    close(fd);
    if (size == 0) continue;
    const int m = open(argv[2], O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (m < 0 || write(m, buf.data(), size) != static_cast<ssize_t>(size)) return 1;
    close(m);
  }
  return 0;
}
