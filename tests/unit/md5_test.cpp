#include "platform/md5.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "native_platform.h"

namespace {

TEST(Md5, KnownDigests) {
  // The reference suite of the MD5 definition.
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  platform::Md5Digest md5;
  for (const auto& [text, hex] : cases) EXPECT_EQ(md5.Md5Hex(text), hex) << '"' << text << '"';
}

TEST(Md5, AgreesWithTheSystemLibraryAtEveryTailLength) {
  platform::Md5Digest ours;
  native::OpenSslDigest system;
  std::mt19937 rng(7);
  std::string bytes;
  // Every length across three blocks covers each padding case; then one save-sized text with
  // every byte value, UTF-8 and NUL included.
  for (int len = 0; len <= 200; ++len) {
    bytes.resize(static_cast<size_t>(len));
    for (char& c : bytes) c = static_cast<char>(rng());
    ASSERT_EQ(ours.Md5Hex(bytes), system.Md5Hex(bytes)) << "length " << len;
  }
  bytes.resize(300000);
  for (char& c : bytes) c = static_cast<char>(rng());
  EXPECT_EQ(ours.Md5Hex(bytes), system.Md5Hex(bytes));
}

}  // namespace
