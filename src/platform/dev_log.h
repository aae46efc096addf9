// The developer log: never shown to the player.
#pragma once
#include <string>

namespace platform {

class DevLog {
 public:
  virtual ~DevLog() = default;
  virtual void Write(const std::string& line) = 0;
};

}  // namespace platform
