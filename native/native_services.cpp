/*
 * Keeps the device id in id_ after the first call, taking a stored one only if it has 32
 * characters, else drawing random hex digits.
 */
#include "native_services.h"

namespace native {

std::string FileDevice::UniqueId() {
  if (!id_.empty()) return id_;
  if (auto stored = files_.Read("device-id"); stored && stored->size() == 32) {
    id_ = *stored;
    return id_;
  }
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id_.push_back(kHex[rd() % 16]);
  files_.Replace("device-id", id_);
  return id_;
}

}  // namespace native
