/*
 * Answers requests for static files below one root directory, preferring a precompressed neighbour
 * when the client accepts it. The root is resolved once at construction; each read then vets the
 * request path, maps directories to their index.html, and passes every path it will open through
 * the same containment check. Content type and caching come from the requested name, so a
 * compressed copy carries the type of the file it stands for. A request that is turned down or
 * cannot be read yields a default StaticReply; status 200 is set only at the end.
 */
#include "static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace idleship::server {
namespace {

namespace fs = std::filesystem;

// The size test comes first because std::equal reads b for the whole length of a. The casts matter
// too: tolower is undefined for a negative char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns a view into the caller's text, so it lives no longer than that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads a whole regular file without following a symlink in its last component (the path is
// canonical, so one there now was put in after the check). False when it cannot be read.
bool ReadFile(const fs::path& path, bool head, std::string& body, std::size_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // The checks run on the open descriptor, so they describe the very file that will be read.
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    size = static_cast<std::size_t>(info.st_size);
    if (!head) {
      body.resize(size);
      std::size_t done = 0;
      // One read may return less than asked, so it loops until the fstat size is reached. An
      // interrupted read is retried; end of file before that means the file shrank, and the call
      // fails with body partly filled.
      while (ok && done < size) {
        const ssize_t n = ::read(fd, body.data() + done, size - done);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
          ok = false;
        }
      }
    }
  }
  ::close(fd);
  return ok;
}

struct Encoding {
  std::string_view coding;
  std::string_view suffix;
};
// In order of preference: brotli files are the smaller.
constexpr std::array<Encoding, 2> kEncodings{{{"br", ".br"}, {"gzip", ".gz"}}};

}  // namespace

// An entry naming the coding outranks "*" wherever it stands: with "gzip;q=0, *", gzip is refused
// and br accepted. If a coding is listed twice, the last entry counts.
bool AcceptsEncoding(std::string_view accept_encoding, std::string_view coding) {
  bool star = false;
  bool named = false;
  bool allowed = false;
  bool star_allowed = false;
  std::size_t pos = 0;
  // The <= gives an empty header one empty item; pos then becomes size + 1 and ends the loop.
  while (pos <= accept_encoding.size()) {
    std::size_t end = accept_encoding.find(',', pos);
    if (end == std::string_view::npos) end = accept_encoding.size();
    std::string_view item = accept_encoding.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t semicolon = item.find(';');
    const std::string_view name = Trim(item.substr(0, semicolon));
    bool positive = true;
    if (semicolon != std::string_view::npos) {
      std::string_view param = Trim(item.substr(semicolon + 1));
      if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
        param = Trim(param.substr(2));
        // q is 0 only when every digit is 0 ("0", "0.0", "0.000").
        positive = param.find_first_not_of("0.") != std::string_view::npos;
      }
    }
    if (EqualsIgnoringCase(name, coding)) {
      named = true;
      allowed = positive;
    } else if (name == "*") {
      star = true;
      star_allowed = positive;
    }
  }
  return named ? allowed : star && star_allowed;
}

// The returned view points at a string literal and stays valid after file_name is gone.
std::string_view ContentTypeFor(std::string_view file_name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"wasm", "application/wasm"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"txt", "text/plain"},
      {"xml", "application/xml"},
      {"mp3", "audio/mpeg"},
      {"ogg", "audio/ogg"},
      {"wav", "audio/wav"},
      {"mp4", "video/mp4"},
      {"webm", "video/webm"},
      {"pdf", "application/pdf"},
      {"gz", "application/gzip"},
      {"br", "application/octet-stream"},
  };
  const std::size_t slash = file_name.rfind('/');
  // Cutting the directories off first keeps a dot in one of them from passing as an extension:
  // "v1.2/readme" has none.
  const std::string_view base =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = base.substr(dot + 1);
    for (const auto& [known, type] : kTypes) {
      if (EqualsIgnoringCase(extension, known)) return type;
    }
  }
  return "application/octet-stream";
}

// The web build names its bundled files NAME-HASH.EXT under /assets/ (HASH: 8 characters of
// [A-Za-z0-9_-], changing with the content): such a file can be kept for good. Everything else
// (index.html, sw.js, the manifest, the app icon) keeps its name across builds and must be
// revalidated, or a phone would go on running an old build.
std::string_view StaticCacheControl(std::string_view path) {
  constexpr std::string_view kAssets = "/assets/";
  constexpr std::size_t kHash = 8;
  constexpr std::string_view kForGood = "public, max-age=31536000, immutable";
  constexpr std::string_view kRevalidate = "no-cache";
  if (path.substr(0, kAssets.size()) != kAssets) return kRevalidate;
  const std::string_view file = path.substr(path.rfind('/') + 1);
  const std::size_t dot = file.rfind('.');
  // The dot must be at index 10 or later: one name character, the dash and 8 hash characters, as
  // in "a-12345678.js".
  if (dot == std::string_view::npos || dot + 1 == file.size() || dot < kHash + 2) {
    return kRevalidate;
  }
  // The dash is looked up at a fixed distance, not searched for, because the hash may contain
  // dashes itself. In "index-Ab3_x-9Z.js" the dot is at 14, so the dash must be at 5.
  if (file[dot - kHash - 1] != '-') return kRevalidate;
  const std::string_view hash = file.substr(dot - kHash, kHash);
  const bool hashed = std::all_of(hash.begin(), hash.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return hashed ? kForGood : kRevalidate;
}

WebRoot::WebRoot(const std::string& dir) {
  std::error_code error;
  // Inside compares resolved paths with root_, so root_ must be free of symlinks and relative
  // parts as well.
  root_ = fs::canonical(dir, error);
  if (error || !fs::is_directory(root_, error)) {
    throw std::runtime_error("--web-root " + dir + " is not a directory");
  }
}

// Returns the resolved path, or an empty one if the candidate is missing, not a regular file or
// outside the root. Symlinks are resolved before the comparison, so a link leading out of the root
// is refused. Comparing components rather than characters keeps "/srv/web2/a" out of "/srv/web".
fs::path WebRoot::Inside(const fs::path& candidate) const {
  std::error_code error;
  fs::path resolved = fs::canonical(candidate, error);
  if (error || !fs::is_regular_file(resolved, error)) return {};
  // Inside means below the root: the root's own components, then at least one more.
  auto [root_end, file_at] =
      std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  if (root_end != root_.end() || file_at == resolved.end()) return {};
  return resolved;
}

StaticReply WebRoot::Read(std::string_view path, std::string_view accept_encoding,
                          bool head) const {
  StaticReply reply;
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
    return reply;
  }
  // ".." never names a file of the web build; refuse it before touching the file system.
  for (std::size_t at = path.find(".."); at != std::string_view::npos;
       at = path.find("..", at + 1)) {
    // path[0] is '/', so at is at least 1 and at - 1 is in range. Only a whole ".." component is
    // refused; "/a..b" passes.
    const bool starts = path[at - 1] == '/';
    const bool ends = at + 2 == path.size() || path[at + 2] == '/';
    if (starts && ends) return reply;
  }
  // The leading slash must go, since appending an absolute path would replace root_. "//x" still
  // leaves "/x" here, and Inside then decides on it.
  std::string name(path.substr(1));
  fs::path candidate = root_ / name;
  std::error_code error;
  if (name.empty() || name.back() == '/' || fs::is_directory(candidate, error)) {
    candidate /= "index.html";
    name = (fs::path(name) / "index.html").string();
  }
  // The plain file must exist even when a compressed copy would be sent.
  const fs::path file = Inside(candidate);
  if (file.empty()) return reply;

  reply.content_type = ContentTypeFor(name);
  reply.cache_control = StaticCacheControl(path);
  // The table's order decides, not the client's weights: "br;q=0.1, gzip" gets br if both copies
  // exist.
  for (const Encoding& encoding : kEncodings) {
    // concat adds the suffix without a separator, giving "app.js.br".
    const fs::path variant = Inside(fs::path(candidate).concat(encoding.suffix));
    if (variant.empty()) continue;
    // Set even if this client gets the plain file, because another Accept-Encoding could get other
    // bytes for the same path.
    reply.vary = true;
    if (!reply.content_encoding.empty() || !AcceptsEncoding(accept_encoding, encoding.coding)) {
      continue;
    }
    // After a failed read content_encoding stays empty, so the next coding or the plain file is
    // tried, and ReadFile sets size and body anew.
    if (ReadFile(variant, head, reply.body, reply.size)) reply.content_encoding = encoding.coding;
  }
  if (reply.content_encoding.empty() && !ReadFile(file, head, reply.body, reply.size)) {
    // A fresh reply drops the type, caching and vary fields already filled in.
    return StaticReply{};
  }
  reply.status = 200;
  return reply;
}

}  // namespace idleship::server
