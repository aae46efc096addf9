// How long this disk takes to make a small write durable, the floor under a commit with
// --sqlite-sync full: appends (or rewrites in place, as a WAL that started over is) BYTES and
// fdatasyncs, COUNT times, and prints the median and spread in microseconds. Not built with the
// tree: g++ -O2 -o /tmp/fsync_latency bench/service/fsync_latency.cpp, then run it on a file
// beside the database, e.g. /tmp/fsync_latency /var/lib/idleship/probe 2000 4120 append
// (4120 bytes: one WAL frame).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int count = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int bytes = argc > 3 ? std::atoi(argv[3]) : 4120;
  const char* mode = argc > 4 ? argv[4] : "append";
  const bool overwrite = std::strcmp(mode, "overwrite") == 0;
  if (argc < 2 || argc > 5 || count < 1 || bytes < 1 ||
      (!overwrite && std::strcmp(mode, "append") != 0)) {
    std::fprintf(stderr,
                 "usage: fsync_latency NEW_FILE [count >= 1] [bytes >= 1] [append|overwrite]\n");
    return 2;
  }
  // A file of its own, removed at the end: never one that holds anything.
  const int fd = open(argv[1], O_RDWR | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "fsync_latency: cannot create %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::vector<char> block(static_cast<std::size_t>(bytes), 'x');
  if (overwrite) {  // the file already holds the space, as a reused WAL does
    bool written = true;
    for (int i = 0; i < count && written; ++i) {
      written = write(fd, block.data(), block.size()) == bytes;
    }
    if (!written || fsync(fd) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
      std::perror("fsync_latency: preparing the file");
      unlink(argv[1]);
      return 1;
    }
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    block[0] = static_cast<char>(i);
    const auto start = std::chrono::steady_clock::now();
    if (write(fd, block.data(), block.size()) != bytes || fdatasync(fd) != 0) {
      std::perror("fsync_latency: write or fdatasync");
      unlink(argv[1]);
      return 1;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  close(fd);
  unlink(argv[1]);
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))];
  };
  std::printf("%s %d x %d B: median %.0f us, p10 %.0f, p90 %.0f, p99 %.0f, max %.0f\n",
              overwrite ? "overwrite" : "append", count, bytes, at(0.5), at(0.1), at(0.9), at(0.99),
              us.back());
}
