// The platform's random source (panel offsets and the like; never used by the economy).
#pragma once

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  // A value in [lo, hi).
  virtual float Range(float lo, float hi) = 0;
};

}  // namespace platform
