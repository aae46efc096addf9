// Message digests.
#pragma once
#include <string>
#include <string_view>

namespace platform {

class Digest {
 public:
  virtual ~Digest() = default;
  // Lowercase hexadecimal MD5 of the bytes.
  virtual std::string Md5Hex(std::string_view bytes) = 0;
};

}  // namespace platform
