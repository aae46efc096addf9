/*
 * Builds JSON log lines and writes them from one background thread, so a caller of Write pays only
 * for an append under mutex_. FormatAccessEntry produces the text, Write adds the line break and
 * queues it in pending_, and FlushLoop swaps that buffer out under the lock and does the file
 * output with the lock released. pending_, dropped_ and stopping_ are shared under mutex_; between
 * the thread's start and its join, out_ is used by FlushLoop alone.
 */
#include "access_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "credentials.h"

namespace idleship::server {
namespace {

// Buffered bytes past which new lines are dropped rather than let memory grow without bound.
constexpr std::size_t kMaxPending = 16 * 1024 * 1024;
// Buffered bytes that wake the writer before its next tick.
constexpr std::size_t kWakeAt = 256 * 1024;
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

// Starts with a comma, so the object must already hold a member. The key is written unescaped and
// has to be a plain literal.
void AppendField(std::string& out, const char* key, std::string_view value) {
  out.append(",\"").append(key).append("\":\"");
  AppendJsonEscaped(out, value);
  out.push_back('"');
}

void AppendNumber(std::string& out, const char* key, std::int64_t value) {
  out.append(",\"").append(key).append("\":").append(std::to_string(value));
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      const std::size_t start = pos;
      // A failed decode moves pos on by one byte, so every bad byte yields its own replacement and
      // the loop still advances.
      if (NextCodePoint(text, pos) < 0) {
        out.append("\\ufffd");
      } else {
        out.append(text.substr(start, pos - start));
      }
      continue;
    }
    ++pos;
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7F) {
      out.append("\\u00");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
}

std::string FormatAccessEntry(const AccessEntry& entry) {
  const std::time_t seconds = static_cast<std::time_t>(entry.unix_ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char time_text[64];
  std::snprintf(time_text, sizeof time_text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                utc.tm_sec, static_cast<int>(entry.unix_ms % 1000));

  std::string line;
  line.reserve(256);
  line.append("{\"time\":\"").append(time_text).push_back('"');
  AppendField(line, "remote", entry.remote);
  AppendField(line, "method", entry.method);
  AppendField(line, "path", entry.path);
  AppendNumber(line, "status", entry.status);
  if (!entry.result.empty()) AppendField(line, "result", entry.result);
  if (!entry.user.empty()) AppendField(line, "user", entry.user);
  if (!entry.device_tag.empty()) AppendField(line, "device", entry.device_tag);
  AppendNumber(line, "bytes_in", static_cast<std::int64_t>(entry.bytes_in));
  AppendNumber(line, "bytes_out", static_cast<std::int64_t>(entry.bytes_out));
  if (entry.micros >= 0) AppendNumber(line, "us", entry.micros);
  line.push_back('}');
  return line;
}

AccessLog::AccessLog(const std::string& target) {
  if (target == "-") {
    out_ = stderr;
  } else {
    out_ = std::fopen(target.c_str(), "a");
    if (!out_) {
      throw std::runtime_error("cannot open access log " + target + ": " + std::strerror(errno));
    }
    owns_file_ = true;
  }
  // Started last, because FlushLoop uses out_ straight away.
  thread_ = std::thread([this] { FlushLoop(); });
}

AccessLog::~AccessLog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The final flush happens before the thread ends, so the file may be closed only after this
  // join.
  thread_.join();
  if (owns_file_) std::fclose(out_);
}

void AccessLog::Write(std::string line) {
  line.push_back('\n');
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (pending_.size() + line.size() > kMaxPending) {
      ++dropped_;
      return;
    }
    pending_.append(line);
    wake = pending_.size() >= kWakeAt;
  }
  if (wake) wake_.notify_one();
}

void AccessLog::FlushLoop() {
  std::string writing;
  for (;;) {
    std::uint64_t dropped = 0;
    bool stop = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kFlushEvery, [&] { return stopping_ || pending_.size() >= kWakeAt; });
      // writing is empty at this point, so the swap leaves pending_ empty and holds the lock only
      // briefly, however large the batch.
      writing.swap(pending_);
      dropped = dropped_;
      dropped_ = 0;
      // Read in the same locked section as the swap: lines queued before stopping_ was set are in
      // this batch or an earlier one, and are handed to the file before the loop returns.
      stop = stopping_;
    }
    if (dropped > 0) {
      std::fprintf(out_, "{\"event\":\"access_log_dropped\",\"lines\":%llu}\n",
                   static_cast<unsigned long long>(dropped));
    }
    if (!writing.empty()) {
      std::fwrite(writing.data(), 1, writing.size(), out_);
      writing.clear();
    }
    std::fflush(out_);
    if (stop) return;
  }
}

}  // namespace idleship::server
