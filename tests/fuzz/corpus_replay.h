// Replays a checked-in fuzz corpus through its target's property check, so an input that once
// failed stays tested in the ordinary test run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

// check(data, size) returns the broken property, or nullptr. atLeast guards against a corpus
// folder that moved or came out empty.
template <class Check>
void ReplayCorpus(const std::filesystem::path& dir, Check check, int atLeast) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* fault = check(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_TRUE(fault == nullptr) << entry.path().filename() << ": " << (fault ? fault : "");
    ++inputs;
  }
  EXPECT_GE(inputs, atLeast) << dir;
}

}  // namespace fuzz
