// libFuzzer target for the service's request parsers (upload form, form values, query, path,
// Accept-Encoding).
#include <cstdio>
#include <cstdlib>

#include "service_parsers_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = fuzz::ServiceParsersInput(data, size)) {
    std::fprintf(stderr, "service parsers fuzz: %s\n", fault);
    std::abort();
  }
  return 0;
}
