// Replays the fuzz corpus of the save-text reader, so an input that once failed stays tested.
#include <gtest/gtest.h>

#include <filesystem>

#include "../fuzz/corpus_replay.h"
#include "../fuzz/save_text/save_text_fuzz.h"
#include "native_platform.h"

namespace {

TEST(SaveTextCorpus, EveryInputKeepsTheReaderProperties) {
  native::OpenSslDigest md5;
  fuzz::ReplayCorpus(
      std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/save_text/corpus",
      [&](const uint8_t* data, size_t size) { return fuzz::SaveTextInput(data, size, md5); }, 10);
}

}  // namespace
