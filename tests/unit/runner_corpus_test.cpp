// Replays the fuzz corpus of the script runner, so an input that once failed stays tested.
#include <gtest/gtest.h>

#include <filesystem>

#include "../fuzz/corpus_replay.h"
#include "../fuzz/runner/runner_fuzz.h"
#include "native_platform.h"

namespace {

TEST(RunnerCorpus, EveryInputKeepsTheRunnerProperties) {
  native::OpenSslDigest md5;
  fuzz::ReplayCorpus(
      std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/runner/corpus",
      [&](const uint8_t* data, size_t size) { return fuzz::RunnerInput(data, size, md5); }, 9);
}

// The harness keeps inputs fast without hiding the runner's parsing from the fuzzer.
TEST(RunnerCorpus, HarnessSkipsOnlyLongRunsAndExtremeWrites) {
  struct Case {
    const char* line;
    bool admitted;
  };
  const Case cases[] = {
      {"tick 200", true},
      {"tick 201", false},
      {"tick 1e9", false},
      {"tick x", true},
      {"frame 1 200", true},
      {"frame 1e30", true},
      {"frame 0.5 5000", false},
      {"set Raw[1] 1000000", true},
      {"set Raw[1] -1e7", false},
      {"set Round 99999999999", false},
      {"set DateYMD \"x\"", true},
      {"  tick 500", false},
      {"call Main.Grow0 99999", true},
  };
  for (const Case& c : cases) EXPECT_EQ(fuzz::Admitted(c.line), c.admitted) << c.line;
}

}  // namespace
