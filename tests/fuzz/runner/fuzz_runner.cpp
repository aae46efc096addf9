// libFuzzer target for the script runner's line parser and commands.
#include <cstdio>
#include <cstdlib>

#include "platform/md5.h"
#include "runner_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Md5Digest md5;
  if (const char* fault = fuzz::RunnerInput(data, size, md5)) {
    std::fprintf(stderr, "runner fuzz: %s\n", fault);
    std::abort();
  }
  return 0;
}
