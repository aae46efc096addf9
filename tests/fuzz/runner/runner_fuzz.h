// One fuzz input through the script runner: each line of it run by a fresh runner, with the
// properties every line must keep. Shared by the libFuzzer target and the unit test that replays
// the corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/script_runner.h"
#include "platform/digest.h"

namespace fuzz {

// Lines per input, and steps a tick or frame line may ask for: enough to reach every command and
// a few production steps, while keeping each input to milliseconds. The runner's own bounds are
// far higher; the scenarios test them.
constexpr size_t kMaxLines = 64;
constexpr int64_t kMaxSteps = 200;
// Values a `set` may write. The record's extremes are the save-text target's inputs; here they
// would only find the same arithmetic again instead of the runner's parsing.
constexpr double kMaxSetValue = 1e6;

// Whether the harness runs the line: skips step counts and written values beyond the bounds.
inline bool Admitted(std::string_view line) {
  const size_t b = line.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return true;
  line.remove_prefix(b);
  const size_t sp = line.find(' ');
  const std::string_view cmd = line.substr(0, sp);
  if (sp == std::string_view::npos) return true;
  const std::string rest(line.substr(sp + 1));
  if (cmd == "tick" || cmd == "frame") {
    // The count is the only number for tick, the second for frame.
    const size_t at = cmd == "tick" ? 0 : rest.find(' ');
    if (at == std::string::npos) return true;
    const double n = std::strtod(rest.c_str() + at, nullptr);
    return !(n > static_cast<double>(kMaxSteps));
  }
  if (cmd == "set") {
    const size_t vs = rest.find(' ');
    if (vs == std::string::npos) return true;
    const double v = std::strtod(rest.c_str() + vs, nullptr);
    return !(v > kMaxSetValue || v < -kMaxSetValue);
  }
  return true;
}

// Returns what went wrong, or nullptr when every line behaved.
inline const char* RunnerInput(const uint8_t* data, size_t size, platform::Digest& md5) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  game::RunnerPlatform rp(md5);
  game::ScriptRunner runner(rp.platform, &rp.clock);
  size_t lines = 0;
  for (size_t pos = 0; pos <= in.size() && lines < kMaxLines; ++lines) {
    size_t nl = in.find('\n', pos);
    if (nl == std::string_view::npos) nl = in.size();
    const std::string_view line = in.substr(pos, nl - pos);
    pos = nl + 1;
    if (!Admitted(line)) continue;
    const std::string out = runner.RunLine(std::string(line));
    if (out.empty()) continue;
    // Every answer is one JSON value on one line; errors are {"error": text}.
    if (out.find('\n') != std::string::npos) return "an answer spans lines";
    const game::Json j = game::Json::parse(out, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return "an answer is not JSON";
    if (j.is_object() && j.contains("error") && !j["error"].is_string()) {
      return "an error line without its text";
    }
  }
  // Whatever ran, the screen is whole and the game steps on (frames of no time: the input may
  // have left the clock at its last second).
  if (runner.RunLine("tree").rfind("\"Root [Container]", 0) != 0) return "the tree lost its root";
  if (!runner.RunLine("tick 3").empty() || !runner.RunLine("frame 0 2").empty()) {
    return "the game no longer steps";
  }
  return nullptr;
}

}  // namespace fuzz
