// Replays the checked-in fuzz corpus of the service's request parsers, so every run checks the
// properties the fuzz target checks on the inputs it found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "service_parsers_fuzz.h"

namespace idleship::service_test {
namespace {

TEST(ParsersCorpus, EveryInputKeepsTheFuzzTargetsProperties) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(IDLESHIP_PARSERS_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* fault =
        fuzz::ServiceParsersInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_EQ(fault, nullptr) << entry.path() << ": " << fault;
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no corpus in " << IDLESHIP_PARSERS_CORPUS;
}

}  // namespace
}  // namespace idleship::service_test
