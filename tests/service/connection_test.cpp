// Service tests of the connection handling: slow and idle clients, the connection limits, the
// web root's files. Raw sockets, so a test chooses its source address (every 127.x address is
// loopback on Linux) and can leave a request unfinished.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "replies.h"
#include "server_process.h"

namespace idleship::service_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A temporary directory for one test.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/idleship-connection-test.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Raises the descriptor limit for tests that open thousands of sockets.
void RaiseFileLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// One client connection from a chosen loopback address.
class Socket {
 public:
  Socket(int port, const char* source) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      Close();
    }
  }
  ~Socket() { Close(); }
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool Send(std::string_view bytes) {
    return ok() && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                       static_cast<ssize_t>(bytes.size());
  }
  // Reads one whole reply (head and Content-Length body); empty when the server closed or
  // nothing came in `wait`.
  std::string ReadReply(std::chrono::milliseconds wait = 5000ms) {
    std::string in;
    const auto deadline = Clock::now() + wait;
    for (;;) {
      const std::size_t head_end = in.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        const std::size_t at = in.find("Content-Length: ");
        const std::size_t length =
            at < head_end ? std::strtoul(in.c_str() + at + 16, nullptr, 10) : 0;
        if (in.size() >= head_end + 4 + length) return in.substr(0, head_end + 4 + length);
      }
      if (!WaitReadable(deadline)) return {};
      char buffer[4096];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      in.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // True when the server closed the connection (EOF or reset) before `deadline`.
  bool ClosedBy(Clock::time_point deadline) {
    while (WaitReadable(deadline)) {
      char buffer[4096];
      if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }

 private:
  bool WaitReadable(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (!ok() || left < 0) return false;
    pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
    return poll(&p, 1, static_cast<int>(left)) > 0;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

std::string LoginRequest(const std::string& name) {
  return "GET /login.php?username=" + name + "&ID=device-" + name +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string Body(const std::string& reply) {
  const std::size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

bool IsLogin(const std::string& reply) {
  return reply.starts_with("HTTP/1.1 200") && Body(reply).starts_with(" 登录成功|");
}

std::vector<std::string> StorageArgs(const TempDir& dir) {
  return {"--sqlite", (dir.path() / "service.db").string(), "--access-log", "off"};
}

// Logins from 127.0.0.1 on fresh connections; returns how many succeeded and the slowest.
std::pair<int, Clock::duration> NormalLogins(int port, int count) {
  int ok = 0;
  Clock::duration slowest{};
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    Socket client(port, "127.0.0.1");
    client.Send(LoginRequest("normal" + std::to_string(i)));
    ok += IsLogin(client.ReadReply()) ? 1 : 0;
    slowest = std::max(slowest, Clock::now() - start);
  }
  return {ok, slowest};
}

// [SECTION] Slow and idle clients.

TEST(Connections, LoginsSucceedBesideFiveHundredSlowConnectionsThatTheDeadlineCloses) {
  RaiseFileLimit();
  TempDir dir;
  ServerProcess server(StorageArgs(dir));
  // 500 clients from another address that start a request and send one header line a second:
  // each read arrives well within any per-read timeout, but the head never ends.
  std::vector<Socket> slow;
  for (int i = 0; i < 500; ++i) {
    slow.emplace_back(server.port(), "127.0.0.2");
    ASSERT_TRUE(slow.back().Send("GET /login.php?username=slow" + std::to_string(i) +
                                 "&ID=slowdevice01 HTTP/1.1\r\n"))
        << i;
  }
  const auto opened = Clock::now();
  for (int second = 0; second < 3; ++second) {
    std::this_thread::sleep_for(1s);
    for (Socket& s : slow) s.Send("X-Slow: 1\r\n");
    const auto [ok, slowest] = NormalLogins(server.port(), 20);
    EXPECT_EQ(ok, 20) << "second " << second;
    ::testing::Test::RecordProperty(
        "slowest_login_us_" + std::to_string(second),
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
  }
  // The head's deadline (10 s) holds for the whole head: the dripping clients are closed then,
  // though every one of them sent a line within the last second.
  int closed = 0;
  while (Clock::now() < opened + 13s && closed < 500) {
    for (Socket& s : slow) s.Send("X-Slow: 1\r\n");
    closed = 0;
    for (Socket& s : slow) closed += s.ClosedBy(Clock::now() + 1ms) ? 1 : 0;
    std::this_thread::sleep_for(500ms);
  }
  EXPECT_EQ(closed, 500);
}

TEST(Connections, TwoThousandIdleKeepAliveConnectionsCostNoService) {
  RaiseFileLimit();
  TempDir dir;
  ServerProcess server(StorageArgs(dir));
  // Phones from eight addresses, each logged in once and then quiet, with the connection open.
  // One account for all: the test is about connections, not registrations.
  const std::string request = LoginRequest("idle");
  std::vector<Socket> idle;
  for (int i = 0; i < 2000; ++i) {
    const std::string source = "127.0.0." + std::to_string(2 + i % 8);
    idle.emplace_back(server.port(), source.c_str());
    ASSERT_TRUE(idle.back().Send(request)) << i;
  }
  int logged_in = 0;
  for (Socket& s : idle) logged_in += IsLogin(s.ReadReply()) ? 1 : 0;
  EXPECT_EQ(logged_in, 2000);

  const auto [ok, slowest] = NormalLogins(server.port(), 50);
  EXPECT_EQ(ok, 50);
  ::testing::Test::RecordProperty(
      "slowest_login_us",
      static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
  // Every idle connection is still open and serves its next request.
  int again = 0;
  for (Socket& s : idle) {
    s.Send(request);
    again += IsLogin(s.ReadReply()) ? 1 : 0;
  }
  EXPECT_EQ(again, 2000);
}

// [SECTION] Connection limits.

TEST(Connections, AtTheLimitIdleConnectionsCloseFirstAndOnlyThenComesTheBusyReply) {
  TempDir dir;
  auto args = StorageArgs(dir);
  args.insert(args.end(), {"--max-connections", "20", "--max-connections-per-address", "4"});
  ServerProcess server(args);
  const auto expect_busy = [](Socket& s) {
    const std::string reply = s.ReadReply();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
    EXPECT_EQ(Body(reply), server::replies::kServerBusy);
    EXPECT_TRUE(s.ClosedBy(Clock::now() + 3s));
  };

  // Per address: four idle phones; a fifth connection closes the longest-idle one.
  std::vector<Socket> phones;
  for (int i = 0; i < 4; ++i) {
    phones.emplace_back(server.port(), "127.0.0.3");
    phones.back().Send(LoginRequest("phone" + std::to_string(i)));
    ASSERT_TRUE(IsLogin(phones.back().ReadReply()));
  }
  Socket fifth(server.port(), "127.0.0.3");
  fifth.Send(LoginRequest("phone4"));
  EXPECT_TRUE(IsLogin(fifth.ReadReply()));
  EXPECT_TRUE(phones[0].ClosedBy(Clock::now() + 2s));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(phones[i].ClosedBy(Clock::now() + 10ms)) << i;

  // Four connections in the middle of a request are not idle: the next one is refused.
  std::vector<Socket> busy;
  for (int i = 0; i < 4; ++i) {
    busy.emplace_back(server.port(), "127.0.0.4");
    busy.back().Send("GET /login.php HTTP/1.1\r\n");
  }
  std::this_thread::sleep_for(200ms);
  Socket refused(server.port(), "127.0.0.4");
  expect_busy(refused);
  // Another address is not held back by the full one.
  EXPECT_EQ(NormalLogins(server.port(), 3).first, 3);

  // In total: 8 are open (4 idle). Up to 18 (90 % of 20) nothing is closed; from there each new
  // connection closes an idle one, until none is left and the last two places fill.
  for (int i = 0; i < 16; ++i) {
    busy.emplace_back(server.port(), ("127.0.0." + std::to_string(10 + i)).c_str());
    busy.back().Send("GET /login.php HTTP/1.1\r\n");
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(200ms);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(phones[i].ClosedBy(Clock::now() + 2s)) << i;
  EXPECT_TRUE(fifth.ClosedBy(Clock::now() + 2s));
  for (Socket& s : busy) EXPECT_FALSE(s.ClosedBy(Clock::now() + 1ms));
  Socket over(server.port(), "127.0.0.30");
  expect_busy(over);
}

// [SECTION] The web root.

TEST(WebRootFiles, StayInsideTheRootAndServeCompressedCopiesToClientsThatTakeThem) {
  TempDir dir;
  const fs::path root = dir.path() / "web";
  fs::create_directories(root / "assets");
  fs::create_directories(dir.path() / "outside");
  const auto write = [](const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  write(root / "index.html", "<!doctype html>");
  write(root / "app.js", "plain js");
  write(root / "app.js.br", "brotli js");
  write(root / "app.js.gz", "gzip js");
  write(root / "style.css", "plain css");
  write(root / "style.css.gz", "gzip css");
  write(root / "game.wasm", std::string("\0asm\1\0\0\0", 8));
  write(root / "game.wasm.br", "brotli wasm");
  write(root / "data.txt", "plain data");
  write(dir.path() / "secret.txt", "secret");
  write(dir.path() / "outside" / "inner.txt", "outside");
  write(dir.path() / "data.txt.br", "outside brotli");
  fs::create_symlink(dir.path() / "secret.txt", root / "leak.txt");
  fs::create_symlink(dir.path() / "outside", root / "linked");
  fs::create_symlink(root / "app.js", root / "alias.js");
  fs::create_symlink(dir.path() / "data.txt.br", root / "data.txt.br");
  auto args = StorageArgs(dir);
  args.insert(args.end(), {"--web-root", root.string()});
  ServerProcess server(args);

  struct Case {
    std::string target;
    std::string accept_encoding;  // empty: no header
    int status;
    std::string body;
    std::string content_type;
    std::string encoding;  // expected Content-Encoding, empty for none
    bool vary;
  };
  const std::string js = "text/javascript";
  const Case cases[] = {
      {"/", "", 200, "<!doctype html>", "text/html", "", false},
      {"/app.js", "", 200, "plain js", js, "", true},
      {"/app.js", "gzip, deflate, br", 200, "brotli js", js, "br", true},
      {"/app.js", "gzip", 200, "gzip js", js, "gzip", true},
      {"/app.js", "br;q=0, gzip;q=0.5", 200, "gzip js", js, "gzip", true},
      {"/app.js", "*", 200, "brotli js", js, "br", true},
      {"/app.js", "identity", 200, "plain js", js, "", true},
      {"/style.css", "br", 200, "plain css", "text/css", "", true},
      {"/style.css", "BR, GZip", 200, "gzip css", "text/css", "gzip", true},
      {"/game.wasm", "br", 200, "brotli wasm", "application/wasm", "br", true},
      {"/game.wasm", "", 200, std::string("\0asm\1\0\0\0", 8), "application/wasm", "", true},
      {"/alias.js", "", 200, "plain js", js, "", false},  // a link inside the root is fine
      {"/leak.txt", "", 404, "", "", "", false},          // a link out of it is not
      {"/linked/inner.txt", "", 404, "", "", "", false},  // nor a linked directory
      {"/data.txt", "br", 200, "plain data", "text/plain", "", false},  // nor a linked copy
      {"/../secret.txt", "", 404, "", "", "", false},
      {"/%2e%2e/secret.txt", "", 404, "", "", "", false},
      {"/assets/..%2f..%2fsecret.txt", "", 404, "", "", "", false},
      {"/index.html%00.txt", "", 400, std::string(server::replies::kBadRequest), "", "", false},
      {"/index.html%00", "", 400, std::string(server::replies::kBadRequest), "", "", false},
      {"/app%2Ejs", "", 200, "plain js", js, "", true},
      {"/missing.js", "br", 404, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " Accept-Encoding: " + c.accept_encoding);
    Socket client(server.port(), "127.0.0.1");
    std::string request = "GET " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!c.accept_encoding.empty()) request += "Accept-Encoding: " + c.accept_encoding + "\r\n";
    client.Send(request + "\r\n");
    const std::string reply = client.ReadReply();
    ASSERT_FALSE(reply.empty());
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 " + std::to_string(c.status))) << reply;
    const std::string head = reply.substr(0, reply.find("\r\n\r\n") + 2);
    if (c.status != 200) {
      if (!c.body.empty()) {
        EXPECT_EQ(Body(reply), c.body);
      }
      EXPECT_EQ(Body(reply).find("secret"), std::string::npos);
      continue;
    }
    EXPECT_EQ(Body(reply), c.body);
    EXPECT_NE(head.find("\r\nContent-Type: " + c.content_type + "\r\n"), std::string::npos);
    EXPECT_EQ(head.find("Content-Encoding: " + c.encoding + "\r\n") != std::string::npos,
              !c.encoding.empty());
    EXPECT_EQ(head.find("\r\nVary: Accept-Encoding\r\n") != std::string::npos, c.vary);
  }
  // A raw NUL in the target is refused too.
  Socket raw(server.port(), "127.0.0.1");
  raw.Send(std::string("GET /index.html\0.txt HTTP/1.1\r\nHost: x\r\n\r\n", 42));
  EXPECT_TRUE(raw.ReadReply().starts_with("HTTP/1.1 400"));
}

}  // namespace
}  // namespace idleship::service_test
