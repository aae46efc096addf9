/*
 * Checks and decodes text that comes from outside, and derives the keys and tags that stand in for
 * device identifiers. NextCodePoint is the shared UTF-8 step under the name and save checks, and
 * the digests all leave through HexBytes as lowercase hex. The functions keep no state between
 * calls, apart from the key a DeviceTagger holds.
 */
#include "credentials.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>

namespace idleship::server {
namespace {

// Characters a name may not contain: controls, and invisible characters that would let two
// names look alike (zero-width, direction overrides, byte order mark, non-characters).
bool ForbiddenInName(std::int32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
  if (cp >= 0x200B && cp <= 0x200F) return true;
  if (cp >= 0x2028 && cp <= 0x202E) return true;
  if (cp >= 0x2060 && cp <= 0x206F) return true;
  if (cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF || cp == 0xAD) return true;
  return false;
}

bool IsSpace(std::int32_t cp) { return cp == 0x20 || cp == 0xA0 || cp == 0x3000; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Needs pos < s.size(). On success pos moves past the whole sequence; on any error the result is
// -1 and pos moves one byte, so a caller may carry on from there. For example E4 B8 AD starts with
// cp 0x4, grows to 0x138, then to 0x4E2D, and pos advances by 3.
std::int32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t extra = 0;
  std::int32_t cp = 0;
  std::int32_t min = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return -1;
  }
  // pos + extra is the index of the last byte needed, so it has to lie inside the text.
  if (pos + extra >= s.size()) {
    ++pos;
    return -1;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Rejects overlong forms, such as C0 80 for zero, as well as surrogates and values past the
  // Unicode range.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return -1;
  }
  pos += extra + 1;
  return cp;
}

bool ValidUserName(std::string_view name) {
  std::size_t pos = 0;
  std::size_t count = 0;
  std::int32_t cp = -1;
  while (pos < name.size()) {
    cp = NextCodePoint(name, pos);
    if (cp < 0 || ForbiddenInName(cp)) return false;
    if (count == 0 && IsSpace(cp)) return false;
    // Counts code points, not bytes, so a Chinese character uses one of the allowed places rather
    // than three.
    if (++count > kMaxNameChars) return false;
  }
  // cp still holds the last code point, which makes this the trailing-space check; spaces inside a
  // name are allowed.
  return count > 0 && !IsSpace(cp);
}

bool ValidDeviceId(std::string_view id) {
  if (id.size() < kMinDeviceIdChars || id.size() > kMaxDeviceIdChars) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

bool ValidSaveText(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Plain ASCII runs make up nearly all of a save text.
    const auto c = static_cast<unsigned char>(text[pos]);
    // Zero bytes are refused below, but other control characters such as line breaks pass, and so
    // does an empty text.
    if (c != 0 && c < 0x80) {
      ++pos;
      continue;
    }
    if (c == 0 || NextCodePoint(text, pos) < 0) return false;
  }
  return true;
}

std::string HexBytes(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0F];
  }
  return out;
}

std::string RandomKey() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no secure random source");
  return HexBytes(bytes, sizeof bytes);
}

std::string DeviceKey(std::string_view id) {
  // A fixed prefix keeps these digests apart from any other SHA-256 of the same identifier.
  std::string input = "idleship-device:";
  // The result depends on the prefix and the identifier alone, so changing the prefix would give
  // every device a different key.
  input.append(id);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr);
  return HexBytes(digest, size);
}

std::string DeviceTagger::Tag(std::string_view id) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
       reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest, &size);
  // Keeps the first 6 bytes of the digest, giving a 12-character tag.
  return HexBytes(digest, 6);
}

// Turns "a%2Bb+c" into "a+b c". The input must not be a view of out, which is cleared first. On
// failure out keeps the part decoded so far, and on success it may hold any bytes, including zero
// or invalid UTF-8.
bool DecodeFormValue(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both hex digits must be present: "%4" at the end fails, while "%41" just fits.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return true;
}

}  // namespace idleship::server
