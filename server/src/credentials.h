// Checks on the names, device identifiers and save texts that requests carry, and the one-way
// keys that stand for a device identifier in the database and in the access log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace idleship::server {

// Reads the UTF-8 character at `pos` and moves past it; a broken, overlong or surrogate sequence
// gives -1 and moves one byte on.
std::int32_t NextCodePoint(std::string_view text, std::size_t& pos);

// A user name is 1..32 characters of UTF-8 text without control or invisible formatting
// characters and without white space at either end. Quotes and the like are ordinary text.
inline constexpr std::size_t kMaxNameChars = 32;
bool ValidUserName(std::string_view name);

// A device identifier is 8..64 ASCII letters, digits and "-_.:" (an Android ID is 16 hex digits,
// a UUID 36 characters).
inline constexpr std::size_t kMinDeviceIdChars = 8;
inline constexpr std::size_t kMaxDeviceIdChars = 64;
bool ValidDeviceId(std::string_view id);

// A save text must be valid UTF-8 without NUL characters (both databases store it as text).
bool ValidSaveText(std::string_view text);

// The key stored for a device identifier: hex SHA-256, so a copy of the database does not hold
// the identifiers, which act as the players' passwords.
std::string DeviceKey(std::string_view id);

// Short keyed hash of a device identifier for the access log: the same device gives the same tag,
// but the tag cannot be turned back into the identifier without the key.
class DeviceTagger {
 public:
  explicit DeviceTagger(std::string key) : key_(std::move(key)) {}
  // 12 hex digits of HMAC-SHA-256.
  std::string Tag(std::string_view id) const;

 private:
  std::string key_;
};

// 32 random bytes from the system's secure source, as hex: the access log key.
std::string RandomKey();

// Lower-case hex digits of raw bytes.
std::string HexBytes(const unsigned char* data, std::size_t size);

// Decodes a percent-encoded form value ('+' is a space); false on a broken escape.
bool DecodeFormValue(std::string_view in, std::string& out);

}  // namespace idleship::server
