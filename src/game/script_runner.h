// The test and design console: one command per line, one JSON value per query line.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/operations.h"
#include "platform/fakes.h"

namespace game {

// Deterministic platform for scripted runs; the digest comes from the host (real MD5).
struct RunnerPlatform {
  explicit RunnerPlatform(platform::Digest& digest);
  platform::FakeClock clock;
  platform::MemoryFileStore files;
  platform::FakeClipboard clipboard;
  platform::FakeHttp http;
  platform::FakeRewardedVideo video;
  platform::FakeDevice device;
  platform::FakeScreen screen;
  platform::MemoryDevLog log;
  platform::FakeRandom random;
  platform::TaskQueue tasks;
  platform::Platform platform;
};

class ScriptRunner;

// One command word of the runner: dispatch, `help` and the "needs" error all come from its row.
struct RunnerCommand {
  std::string name;
  std::string args;  // argument shape, e.g. "<seconds> [count]"
  std::string help;
  std::string (*run)(ScriptRunner& runner, const RunnerCommand& self, const std::string& rest);
};

class ScriptRunner {
 public:
  // Bounds of what one line may ask for, so that no line overflows the clock or runs for hours.
  static constexpr int64_t kMaxStepsPerLine = 1'000'000;
  // The scripted wall clock stays within the dates the clock functions cover (years 1..9999).
  static const int64_t kMaxLocalSeconds;

  // Every command word, in the order `help` lists them.
  static const std::vector<RunnerCommand>& Commands();

  // Runs over a given platform; the game starts with a fresh record and the start panel up.
  ScriptRunner(platform::Platform& platform, platform::FakeClock* clock);

  // Runs one line; returns the output line (without a line break), or empty for none.
  std::string RunLine(const std::string& line);
  // Runs every line of a stream, writing the output lines.
  void Run(std::istream& in, std::ostream& out);

  Game& game() { return game_; }
  const Operations& operations() const { return ops_; }

 private:
  std::string Execute(const std::string& cmd, const std::string& rest);
  template <ui::EventKind kKind>
  static std::string PointerEvent(ScriptRunner& r, const RunnerCommand& self,
                                  const std::string& path);
  std::string NewRecord();
  std::string LoadText(const std::string& rest);
  std::string ChangeOrEdit(const RunnerCommand& self, const std::string& rest);
  std::string FrameCommand(const RunnerCommand& self, const std::string& rest);
  std::string TickCommand(const RunnerCommand& self, const std::string& rest);
  std::string ClockCommand(const RunnerCommand& self, const std::string& rest);
  std::string HttpCommand(const RunnerCommand& self, const std::string& rest);
  std::string VideoCommand(const RunnerCommand& self, const std::string& rest);
  std::string Popup();
  std::string Tree(const std::string& path);
  std::string SetField(const std::string& rest);
  std::string GetField(const std::string& rest, bool main_figures);
  std::string ViewNode(const std::string& path);
  std::string Call(const std::string& rest);
  // savefile: the record's save text as it is (no version stamp), or the given text, as the file.
  std::string WriteSaveFile(const std::string& rest);
  std::string DispatchTo(const std::string& path, ui::EventKind kind, double value,
                         const std::string& text);
  void Frames(double seconds, int64_t count);

  Game game_;
  platform::FakeClock* clock_;
  Operations ops_;
};

}  // namespace game
