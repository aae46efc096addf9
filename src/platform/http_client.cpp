/*
 * Turns field lists into percent-encoded text, which WithQuery can append to an address.
 */
#include "platform/http_client.h"

namespace platform {

std::string UrlEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  // Unsigned bytes keep c >> 4 within 0 to 15 for non-ASCII text. A space becomes %20, not a plus
  // sign.
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormEncode(const HttpFields& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out.push_back('&');
    out += UrlEncode(k);
    out.push_back('=');
    out += UrlEncode(v);
  }
  return out;
}

std::string WithQuery(const std::string& url, const HttpFields& query) {
  // Without fields the address stays unchanged, with no dangling question mark.
  if (query.empty()) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + FormEncode(query);
}

}  // namespace platform
