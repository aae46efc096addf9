// One fuzz input through the service's own request parsers, with the properties every input must
// keep. The first byte picks the parser; the rest is its input. Shared by the libFuzzer target
// and the service test that replays the corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "credentials.h"
#include "request_parsing.h"
#include "static_files.h"

namespace fuzz {

// Percent-encodes every byte but the unreserved ones, as the game's client does.
inline std::string EncodeAll(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

// Returns what went wrong, or nullptr when the input behaved.
inline const char* ServiceParsersInput(const uint8_t* data, size_t size) {
  using namespace idleship::server;
  if (size == 0) return nullptr;
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {  // the upload form: what it reads, encoded again, reads back the same
      UploadForm form;
      if (!ParseUploadForm(in, form)) return nullptr;
      std::string again;
      const std::pair<const char*, const Field*> fields[] = {
          {"User", &form.user}, {"ID", &form.device_id}, {"SaveTxt", &form.save_text}};
      for (const auto& [key, value] : fields) {
        if (value->has_value()) again += std::string(key) + "=" + EncodeAll(**value) + "&";
      }
      UploadForm reread;
      if (!ParseUploadForm(again, reread)) return "a re-encoded form does not parse";
      if (reread.user != form.user || reread.device_id != form.device_id ||
          reread.save_text != form.save_text) {
        return "a re-encoded form reads back differently";
      }
      return nullptr;
    }
    case 1: {  // the scripts' query, likewise
      const ScriptQuery query = ParseScriptQuery(in);
      std::string again;
      if (query.username) again += "username=" + EncodeAll(*query.username) + "&";
      if (query.device_id) again += "ID=" + EncodeAll(*query.device_id);
      const ScriptQuery reread = ParseScriptQuery(again);
      if (reread.username != query.username || reread.device_id != query.device_id) {
        return "a re-encoded query reads back differently";
      }
      return nullptr;
    }
    case 2: {  // one form value: decoding never grows it, and encoding what came out undoes it
      std::string value;
      if (!DecodeFormValue(in, value)) return nullptr;
      if (value.size() > in.size()) return "a decoded value is longer than its text";
      std::string reread;
      if (!DecodeFormValue(EncodeAll(value), reread) || reread != value) {
        return "an encoded value does not decode to itself";
      }
      return nullptr;
    }
    case 3: {  // a request path: never a NUL through, and text without escapes stays as it is
      std::string path;
      const bool ok = DecodeRequestPath(in, path);
      if (ok && path.find('\0') != std::string::npos) return "a NUL passed the path check";
      if (!ok && path.find('\0') == std::string::npos) return "a path without NUL was refused";
      if (in.find('%') == std::string_view::npos && ok && path != in) {
        return "a path without escapes changed";
      }
      return nullptr;
    }
    default: {  // Accept-Encoding: a later q=0 for a coding always takes it back
      AcceptsEncoding(in, "br");
      AcceptsEncoding(in, "gzip");
      if (AcceptsEncoding(std::string(in) + ",br;q=0", "br")) return "br;q=0 still accepts br";
      return nullptr;
    }
  }
}

}  // namespace fuzz
