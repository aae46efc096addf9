// The web build served from a directory: path resolution that stays inside the directory after
// symlinks, content types, the cache policy and files compressed ahead of time (X.br, X.gz).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace idleship::server {

struct StaticReply {
  int status = 404;      // 200 or 404
  std::string body;      // empty for HEAD
  std::size_t size = 0;  // bytes of the file sent (the compressed one when encoded)
  std::string_view content_type;
  std::string_view content_encoding;  // "br", "gzip" or empty
  std::string_view cache_control;
  bool vary = false;  // a compressed variant exists, so the reply depends on Accept-Encoding
};

class WebRoot {
 public:
  // Throws std::runtime_error when `dir` is not a directory.
  explicit WebRoot(const std::string& dir);

  // The file for a decoded request path (starting with '/'); `index.html` for a directory.
  // Nothing outside the root is ever read: not through "..", nor through a symlink that
  // resolves outside it. With `accept_encoding` allowing it, X.br or X.gz is sent for X.
  StaticReply Read(std::string_view path, std::string_view accept_encoding, bool head) const;

 private:
  // The canonical path of `candidate` when it is a regular file inside the root; empty if not.
  std::filesystem::path Inside(const std::filesystem::path& candidate) const;

  std::filesystem::path root_;  // canonical
};

// Whether an Accept-Encoding header allows `coding` ("br", "gzip"): listed, or matched by "*",
// with a q-value above 0.
bool AcceptsEncoding(std::string_view accept_encoding, std::string_view coding);

// The Content-Type for a file name, by its extension.
std::string_view ContentTypeFor(std::string_view file_name);

// Hashed bundle files (/assets/NAME-HASH.EXT) are kept for good, everything else revalidated.
std::string_view StaticCacheControl(std::string_view path);

}  // namespace idleship::server
