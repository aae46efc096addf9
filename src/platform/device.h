// Identity of the device and of the installed application.
#pragma once
#include <string>

namespace platform {

class Device {
 public:
  virtual ~Device() = default;
  // A stable identifier unique to this device (or this browser profile).
  virtual std::string UniqueId() = 0;
  // The application's version string, e.g. "1.52".
  virtual std::string AppVersion() = 0;
};

}  // namespace platform
