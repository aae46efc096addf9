#include "terminal_host.h"

#include <sys/select.h>
#include <unistd.h>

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

constexpr const char* kHelp =
    "命令: click <节点路径> | change <路径> <值> | edit <路径> <文本> | tree [路径] | "
    "get/set/main/call … | help | quit\n";

// True when a line is waiting on stdin within the timeout.
bool LineReady(int timeout_ms) {
  fd_set fds;
  FD_ZERO(&fds);
  FD_SET(STDIN_FILENO, &fds);
  timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  return select(STDIN_FILENO + 1, &fds, nullptr, nullptr, &tv) > 0;
}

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
  std::cout << "Idleship 终端版 · 存档目录 " << dir << "\n" << kHelp;
  auto draw = [&] {
    game::GameScreen& s = runner.game().Screen();
    std::cout << "\n" << ui::RenderText(s.scene, s.scene.Root()) << "> " << std::flush;
  };
  draw();
  auto last = std::chrono::steady_clock::now();
  std::string line;
  while (!screen.quit) {
    const bool ready = LineReady(100);
    auto t = std::chrono::steady_clock::now();
    runner.game().Frame(std::chrono::duration<float>(t - last).count());
    last = t;
    if (!ready) continue;
    if (!std::getline(std::cin, line)) break;
    if (line == "quit" || line == "exit") break;
    if (line == "help") {
      std::cout << kHelp;
      continue;
    }
    std::string out = runner.RunLine(line);
    if (!out.empty()) std::cout << out << "\n";
    draw();
  }
  return 0;
}

}  // namespace native
