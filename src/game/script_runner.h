// The test and design console: one command per line, one JSON value per query line.
#pragma once
#include <istream>
#include <ostream>
#include <string>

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

class ScriptRunner {
 public:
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
  std::string SetField(const std::string& rest);
  std::string GetField(const std::string& rest, bool main_figures);
  std::string ViewNode(const std::string& path);
  std::string Call(const std::string& rest);
  // savefile: the record's save text as it is (no version stamp), or the given text, as the file.
  std::string WriteSaveFile(const std::string& rest);
  std::string DispatchTo(const std::string& path, ui::EventKind kind, double value,
                         const std::string& text);
  void Frames(double seconds, int count);

  Game game_;
  platform::FakeClock* clock_;
  Operations ops_;
};

}  // namespace game
