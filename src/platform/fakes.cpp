#include "platform/fakes.h"

#include <algorithm>

namespace platform {

std::optional<std::string> MemoryFileStore::Read(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

namespace {

// Consumes one write of the budget; false when writes are failing.
bool WriteAllowed(bool fail_writes, int& writes_left) {
  if (fail_writes || writes_left == 0) return false;
  if (writes_left > 0) --writes_left;
  return true;
}

}  // namespace

bool MemoryFileStore::Replace(const std::string& path, const std::string& content) {
  if (!WriteAllowed(fail_writes, writes_left)) return false;
  files[path] = content;
  return true;
}

bool MemoryFileStore::Rename(const std::string& from, const std::string& to) {
  auto it = files.find(from);
  if (it == files.end() || files.count(to) > 0) return false;
  if (!WriteAllowed(fail_writes, writes_left)) return false;
  files[to] = std::move(it->second);
  files.erase(from);
  return true;
}

bool MemoryFileStore::Remove(const std::string& path) {
  files.erase(path);
  return true;
}

bool MemoryFileStore::Exists(const std::string& path) {
  return files.count(path) > 0 || std::find(dirs_.begin(), dirs_.end(), path) != dirs_.end();
}

bool MemoryFileStore::CreateDirectory(const std::string& path) {
  if (!Exists(path)) dirs_.push_back(path);
  return true;
}

void FakeHttp::Get(const std::string& url, const HttpFields& query, HttpCallback done) {
  pending.push_back({"GET", url, query, std::move(done)});
}

void FakeHttp::PostForm(const std::string& url, const HttpFields& form, HttpCallback done) {
  pending.push_back({"POST", url, form, std::move(done)});
}

bool FakeHttp::Reply(const std::string& body, int status) {
  return Answer(HttpReply{status >= 200 && status < 300, status, body, ""});
}

bool FakeHttp::Fail(const std::string& error) { return Answer(HttpReply{false, 0, "", error}); }

bool FakeHttp::Answer(const HttpReply& reply) {
  if (pending.empty()) return false;
  Request r = std::move(pending.front());
  pending.erase(pending.begin());
  if (r.done) r.done(reply);
  return true;
}

}  // namespace platform
