// MD5 in portable C++, for hosts without a system library for it (the browser build).
#pragma once
#include <string>
#include <string_view>

#include "platform/digest.h"

namespace platform {

class Md5Digest : public Digest {
 public:
  std::string Md5Hex(std::string_view bytes) override;
};

}  // namespace platform
