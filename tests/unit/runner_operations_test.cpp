// Every operation the runner lists, called with IDs no table has: each answers with one JSON value
// or an error line, and the game goes on (under ASan+UBSan a stray index fails the run).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "test_game.h"

namespace {

// One line of output: nothing, or a single JSON value; errors are {"error": "..."}.
void ExpectOneJsonValue(const std::string& line, const std::string& out) {
  if (out.empty()) return;
  EXPECT_EQ(out.find('\n'), std::string::npos) << line;
  const game::Json j = game::Json::parse(out, nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(j.is_discarded()) << line << " -> " << out;
  if (j.is_object() && j.contains("error")) {
    EXPECT_TRUE(j["error"].is_string()) << line;
  }
}

// Runs the lines in a copy of this process (fork: the game as it stands, copied on write) and
// returns their outputs, or sets *failure when the copy did not end normally (a sanitizer report
// or a crash, whose output is on stderr). A fresh game takes ~90 ms to build under ASan; a copy
// gives each operation a game just started for a fraction of that.
std::vector<std::string> RunInCopy(testing_support::TestGame& g,
                                   const std::vector<std::string>& lines, std::string* failure) {
  int fds[2];
  if (pipe(fds) != 0) {
    *failure = "pipe failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid < 0) {
    *failure = "fork failed";
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    // Each output as its length and its bytes, so a stray line break in one stays visible.
    auto write_all = [&](const void* data, size_t size) {
      const char* p = static_cast<const char*>(data);
      while (size > 0) {
        const ssize_t n = write(fds[1], p, size);
        if (n <= 0) _exit(3);
        p += n;
        size -= static_cast<size_t>(n);
      }
    };
    for (const std::string& line : lines) {
      const std::string out = g.Run(line);
      const uint64_t size = out.size();
      write_all(&size, sizeof size);
      write_all(out.data(), out.size());
    }
#if defined(__SANITIZE_ADDRESS__)
    // What the operations leaked, as the whole run's leak check would have found it (it exits
    // with LeakSanitizer's status when it finds any).
    __lsan_do_leak_check();
#endif
    _exit(0);  // no exit handlers: gtest's report is the parent's
  }
  close(fds[1]);
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<std::string> outputs;
  for (size_t at = 0; at + sizeof(uint64_t) <= bytes.size();) {
    uint64_t size = 0;
    bytes.copy(reinterpret_cast<char*>(&size), sizeof size, at);
    at += sizeof size;
    outputs.push_back(bytes.substr(at, size));
    at += size;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || outputs.size() != lines.size()) {
    *failure = "the copy ended " +
               (WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                    : "with status " + std::to_string(WEXITSTATUS(status))) +
               " after " + std::to_string(outputs.size()) + " of " + std::to_string(lines.size()) +
               " lines" + (outputs.size() < lines.size() ? ", at: " + lines[outputs.size()] : "");
  }
  return outputs;
}

// Each operation from a game just started (new, newgame), copied rather than built again.
TEST(RunnerOperations, EveryOperationSurvivesIdsOutsideEveryTable) {
  testing_support::TestGame g;
  const std::vector<std::string> values = {"-1",         "0",           "26",
                                           "2147483647", "-2147483648", "not-a-number"};
  // The bad value in each position of up to three arguments, the others a valid 1.
  const std::vector<std::string> shapes = {"V", "V V", "V V V", "1 V", "1 V V", "1 1 V"};
  const std::vector<std::string> names = g.runner.operations().Names();
  ASSERT_GT(names.size(), 200u);
  ASSERT_EQ(g.Run("new"), "");
  ASSERT_EQ(g.Run("newgame"), "");
  for (const std::string& name : names) {
    std::vector<std::string> lines;
    for (const std::string& v : values) {
      for (std::string shape : shapes) {
        for (size_t at = shape.find('V'); at != std::string::npos; at = shape.find('V')) {
          shape.replace(at, 1, v);
        }
        lines.push_back("call " + name + " " + shape);
      }
    }
    // The screen is still whole: the tree renders and the game steps on.
    lines.insert(lines.end(), {"tree", "tick 2", "frame 1"});
    std::string failure;
    const std::vector<std::string> outputs = RunInCopy(g, lines, &failure);
    // A crash in one operation's copy still lets the others run.
    EXPECT_EQ(failure, "") << name;
    if (!failure.empty()) continue;
    const size_t calls = lines.size() - 3;
    for (size_t i = 0; i < calls; ++i) ExpectOneJsonValue(lines[i], outputs[i]);
    EXPECT_EQ(outputs[calls].rfind("\"Root [Container]", 0), 0u) << name;
    EXPECT_EQ(outputs[calls + 1], "") << name;
    EXPECT_EQ(outputs[calls + 2], "") << name;
  }
}

// Where an operation indexes a view or cache by its ID, the registration refuses IDs outside the
// table's range with an error line naming the range; both ends of the range still work.
TEST(RunnerOperations, IdRangesAreTheTablesAndRefusedOutside) {
  testing_support::TestGame g;
  g.Run("new");
  g.Run("newgame");
  struct Case {
    const char* op;
    int first, last;
  };
  const Case cases[] = {
      {"Machining.ShowOneRefining", 1, 25},
      {"Machining.BuildField", 1, 25},
      {"Machining.ShowOneComputerRate", 1, 25},
      {"Planet.ShowOneCollect", 1, 25},
      {"Electric.ShowOneGetElectric", 1, 25},
      {"Electric.BuildGetElectric", 1, 25},
      {"Science.SiMaxSet", 1, 140},
      {"Science.HumanMaxSet", 1000, 1064},
      {"Science.BitMaxSet", 8000, 8012},
      {"Science.YabouMaxSet", 9000, 9026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const std::string range =
        " (takes " + std::to_string(c.first) + ".." + std::to_string(c.last) + ")\"}";
    for (int id : {c.first, c.last}) {
      EXPECT_EQ(g.Run("call " + std::string(c.op) + " " + std::to_string(id)), "null");
    }
    for (int id : {c.first - 1, c.last + 1}) {
      EXPECT_EQ(g.Run("call " + std::string(c.op) + " " + std::to_string(id)),
                "{\"error\":\"out of range: " + std::to_string(id) + range);
    }
  }
}

}  // namespace
