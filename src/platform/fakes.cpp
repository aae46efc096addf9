/*
 * Keeps files in a map and HTTP requests in a list, so that a script or test controls each
 * outcome. A write must pass the capacity check and then the write budget before the map changes.
 * Requests wait in pending until Reply or Fail hands an answer to the oldest one through Answer.
 */
#include "platform/fakes.h"

#include <algorithm>

namespace platform {

std::optional<std::string> MemoryFileStore::Read(const std::string& path) {
  ++calls;
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

namespace {

// Consumes one write of the budget; false when writes are failing.
bool WriteAllowed(bool fail_writes, int& writes_left) {
  // A negative writes_left means no limit and is never counted down; 1 lets one write through and
  // then refuses at 0.
  if (fail_writes || writes_left == 0) return false;
  if (writes_left > 0) --writes_left;
  return true;
}

}  // namespace

size_t MemoryFileStore::Used() const {
  size_t n = 0;
  for (const auto& [path, content] : files) n += content.size();
  return n;
}

WriteResult MemoryFileStore::Write(const std::string& path, const std::string& content) {
  ++calls;
  auto it = files.find(path);
  const size_t old = it == files.end() ? 0 : it->second.size();
  // The old content is subtracted because it is replaced: a lone 6-byte file can grow to 10 bytes
  // under a capacity of 10. Testing this first means a kFull refusal uses up no write budget.
  if (Used() - old + content.size() > capacity) return WriteResult::kFull;
  if (!WriteAllowed(fail_writes, writes_left)) return WriteResult::kFailed;
  files[path] = content;
  return WriteResult::kDone;
}

WriteResult MemoryFileStore::ReplaceWithBackup(const std::string& path, const std::string& backup,
                                               const std::string& content,
                                               const std::string& expected) {
  // Two writes of the budget, backup first, as a store without the combined call would make
  // them; the whole operation counts as one call.
  const int before = calls;
  auto it = files.find(path);
  WriteResult r = WriteResult::kChanged;
  if (it != files.end() && it->second == expected) {
    // The backup goes first, so a failure here leaves path untouched.
    r = Write(backup, expected);
    if (r == WriteResult::kDone) r = Write(path, content);
  }
  calls = before + 1;
  return r;
}

std::vector<std::string> MemoryFileStore::List(const std::string& dir) {
  ++calls;
  std::vector<std::string> names;
  // The slash keeps "Save" from matching "SaveOld/x". Names sharing the prefix are adjacent in the
  // sorted map, so the loop can stop at the first mismatch and the result is sorted.
  const std::string prefix = dir + "/";
  for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string name = it->first.substr(prefix.size());
    if (name.find('/') == std::string::npos) names.push_back(name);
  }
  return names;
}

bool MemoryFileStore::Rename(const std::string& from, const std::string& to) {
  ++calls;
  auto it = files.find(from);
  // Refusals here cost no write budget, and renaming a file to itself is among them.
  if (it == files.end() || files.count(to) > 0) return false;
  if (!WriteAllowed(fail_writes, writes_left)) return false;
  // Inserting into a std::map leaves iterators valid, so "it" still points at the source entry.
  files[to] = std::move(it->second);
  files.erase(from);
  return true;
}

bool MemoryFileStore::Remove(const std::string& path) {
  ++calls;
  files.erase(path);
  return true;
}

bool MemoryFileStore::Exists(const std::string& path) {
  ++calls;
  // A directory is known only through CreateDirectory; holding "Save/a" does not make "Save"
  // exist.
  return files.count(path) > 0 || std::find(dirs_.begin(), dirs_.end(), path) != dirs_.end();
}

bool MemoryFileStore::CreateDirectory(const std::string& path) {
  // Exists does the counting for this call and also keeps duplicates out of dirs_.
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
  // The request is taken off the list before its callback runs, because the callback may send
  // another request and so change pending. That new request waits for a later answer.
  Request r = std::move(pending.front());
  pending.erase(pending.begin());
  if (r.done) r.done(reply);
  return true;
}

}  // namespace platform
