#include "terminal_host.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/script_runner.h"
#include "native_http.h"
#include "native_platform.h"
#include "native_services.h"

namespace native {
namespace {

// The runner's commands, one a line, under a heading for the player.
void PrintHelp() {
  std::cout << "命令 (quit 退出):\n";
  for (const game::RunnerCommand& c : game::ScriptRunner::Commands()) {
    std::cout << "  " << c.name << (c.args.empty() ? "" : " " + c.args) << "  " << c.help << "\n";
  }
}

// Standard input read off the descriptor itself, so that select() waits only when no line is at
// hand: std::cin reads ahead, and lines pasted at once would sit in its buffer until the next key.
class InputLines {
 public:
  // Takes the next whole line, or the unterminated rest once the input has ended.
  bool Take(std::string& line) {
    const size_t nl = buffer_.find('\n');
    if (nl == std::string::npos) {
      if (!ended_ || buffer_.empty()) return false;
      line = std::move(buffer_);
      buffer_.clear();
      return true;
    }
    line = buffer_.substr(0, nl);
    buffer_.erase(0, nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // Waits up to the timeout for input and keeps what has arrived.
  void Read(int timeout_ms) {
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(STDIN_FILENO, &fds);
    timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (select(STDIN_FILENO + 1, &fds, nullptr, nullptr, &tv) <= 0) return;
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;
    }
  }
  bool Ended() const { return ended_ && buffer_.empty(); }

 private:
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace

int PlayInTerminal() {
  SystemClock clock;
  const std::string dir = DefaultDataDir();
  DiskFileStore files(dir);
  files.CreateDirectory("");
  platform::FakeClipboard clipboard;
  platform::TaskQueue tasks;
  const char* service = std::getenv("IDLESHIP_SERVICE");
  NativeHttp http(tasks, service && *service ? service : "http://127.0.0.1:8080");
  platform::FakeRewardedVideo video;
  FileDevice device(files, IDLESHIP_APP_VERSION);
  TerminalScreen screen;
  OpenSslDigest digest;
  StderrLog log;
  SystemRandom random;
  platform::Platform p{clock,  files,  clipboard, http,   video, device,
                       screen, digest, log,       random, tasks};

  game::ScriptRunner runner(p, nullptr);
  std::cout << "Idleship 终端版 · 存档目录 " << dir << "\n";
  PrintHelp();
  auto draw = [&] {
    game::GameScreen& s = runner.game().Screen();
    std::cout << "\n" << ui::RenderText(s.scene, s.scene.Root()) << "> " << std::flush;
  };
  draw();
  auto last = std::chrono::steady_clock::now();
  InputLines input;
  std::string line;
  while (!screen.quit && !input.Ended()) {
    const bool have = input.Take(line);
    if (!have) input.Read(100);
    auto t = std::chrono::steady_clock::now();
    runner.game().Frame(std::chrono::duration<float>(t - last).count());
    last = t;
    if (!have) continue;
    if (line == "quit" || line == "exit") break;
    if (line == "help") {
      PrintHelp();
      continue;
    }
    std::string out = runner.RunLine(line);
    if (!out.empty()) std::cout << out << "\n";
    draw();
  }
  return 0;
}

}  // namespace native
