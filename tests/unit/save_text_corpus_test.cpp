// Replays the fuzz corpus of the save-text reader, so an input that once failed stays tested.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzz/save_text/save_text_fuzz.h"
#include "native_platform.h"

namespace {

TEST(SaveTextCorpus, EveryInputKeepsTheReaderProperties) {
  const std::filesystem::path dir =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/save_text/corpus";
  native::OpenSslDigest md5;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* fault =
        fuzz::SaveTextInput(reinterpret_cast<const uint8_t*>(data.data()), data.size(), md5);
    EXPECT_TRUE(fault == nullptr) << entry.path().filename() << ": " << (fault ? fault : "");
    ++inputs;
  }
  EXPECT_GE(inputs, 10) << dir;
}

}  // namespace
