// libFuzzer target for the save-text reader.
#include <cstdio>
#include <cstdlib>

#include "platform/md5.h"
#include "save_text_fuzz.h"

// Turns a fault returned by the shared property checks into an abort, which libFuzzer records as a
// crash with its input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Md5Digest md5;
  if (const char* fault = fuzz::SaveTextInput(data, size, md5)) {
    std::fprintf(stderr, "save text fuzz: %s\n", fault);
    std::abort();
  }
  return 0;
}
