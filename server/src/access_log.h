// Structured access log: one JSON object per request, one line each. It names the user and a
// keyed tag of the device, never the device identifier itself nor any save text. Lines are
// buffered and written by a background thread so request threads never wait on the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace idleship::server {

// What one line records.
struct AccessEntry {
  std::int64_t unix_ms = 0;
  std::string_view remote;
  std::string_view method;
  std::string_view path;  // without the query, which carries the device identifier
  int status = 0;
  std::string_view result;  // outcome code of a script, empty for other requests
  std::string_view user;
  std::string_view device_tag;
  std::size_t bytes_in = 0;
  std::size_t bytes_out = 0;
  std::int64_t micros = -1;  // time spent, -1 when unknown
};

// The JSON line for an entry (without the line break).
std::string FormatAccessEntry(const AccessEntry& entry);

// Appends `text` to `out` as the inside of a JSON string; invalid UTF-8 becomes U+FFFD.
void AppendJsonEscaped(std::string& out, std::string_view text);

class AccessLog {
 public:
  // "-" writes to standard error, anything else is a file opened for appending.
  // Throws std::runtime_error when the file cannot be opened.
  explicit AccessLog(const std::string& target);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // Queues one line; drops it (and counts the drop) when the writer is far behind.
  void Write(std::string line);

 private:
  void FlushLoop();

  std::FILE* out_ = nullptr;
  bool owns_file_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;
  std::uint64_t dropped_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace idleship::server
