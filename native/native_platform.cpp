#include "native_platform.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/save.h"

namespace native {
namespace {

int64_t UnixTicksNow() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

}  // namespace

int64_t SystemClock::UtcTicks() const { return UnixTicksNow() + platform::kUnixEpochTicks; }

int64_t SystemClock::LocalTicks() const {
  const int64_t unix_ticks = UnixTicksNow();
  std::time_t t = static_cast<std::time_t>(unix_ticks / platform::kTicksPerSecond);
  std::tm local{};
  localtime_r(&t, &local);
  return unix_ticks + platform::kUnixEpochTicks +
         static_cast<int64_t>(local.tm_gmtoff) * platform::kTicksPerSecond;
}

DiskFileStore::DiskFileStore(std::string root) : root_(std::move(root)) {
  RemoveStaleTemporaries();
}

// Replace's temporary is the target's name + ".tmp"; one left over means a write was cut off, and
// the target still holds what was there before it.
void DiskFileStore::RemoveStaleTemporaries() {
  // The save's own temporaries, and every temporary of the save history (nothing else is there).
  for (const char* dir : {services::Save::kSaveDir, services::Save::kHistoryDir}) {
    const bool history = std::string_view(dir) == services::Save::kHistoryDir;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Full(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool stale = (history || name.starts_with("SaveData.")) && name.ends_with(".tmp");
      std::error_code kind;
      if (stale && it->is_regular_file(kind)) std::filesystem::remove(it->path(), kind);
    }
  }
}

bool DiskFileStore::SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a directory (EINVAL): there is nothing more to do there.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

std::string DiskFileStore::Full(const std::string& path) const { return root_ + "/" + path; }

std::optional<std::string> DiskFileStore::Read(const std::string& path) {
  std::ifstream in(Full(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {

platform::WriteResult Failure() {
  return errno == ENOSPC || errno == EDQUOT ? platform::WriteResult::kFull
                                            : platform::WriteResult::kFailed;
}

}  // namespace

platform::WriteResult DiskFileStore::WriteTemporary(const std::string& target,
                                                    const std::string& content) {
  const std::string tmp = target + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failure();
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      const platform::WriteResult r = Failure();
      ::close(fd);
      ::unlink(tmp.c_str());
      return r;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const platform::WriteResult r = Failure();
    ::unlink(tmp.c_str());
    return r;
  }
  return platform::WriteResult::kDone;
}

platform::WriteResult DiskFileStore::CommitTemporary(const std::string& target) {
  const std::string tmp = target + ".tmp";
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    const platform::WriteResult r = Failure();
    ::unlink(tmp.c_str());
    return r;
  }
  return platform::WriteResult::kDone;
}

platform::WriteResult DiskFileStore::Write(const std::string& path, const std::string& content) {
  const std::string target = Full(path);
  platform::WriteResult r = WriteTemporary(target, content);
  if (r == platform::WriteResult::kDone) r = CommitTemporary(target);
  if (r != platform::WriteResult::kDone) return r;
  // Until the directory is flushed the rename itself may be lost: not done before that.
  return SyncDirectory(std::filesystem::path(target).parent_path().string())
             ? platform::WriteResult::kDone
             : platform::WriteResult::kFailed;
}

platform::WriteResult DiskFileStore::ReplaceWithBackup(const std::string& path,
                                                       const std::string& backup,
                                                       const std::string& content,
                                                       const std::string& expected) {
  if (Read(path) != expected) return platform::WriteResult::kChanged;
  const std::string target = Full(path), backup_target = Full(backup);
  // The new content is on disk before anything is moved, so a failure here changes nothing.
  platform::WriteResult r = WriteTemporary(target, content);
  if (r != platform::WriteResult::kDone) return r;
  // The old file becomes the backup without a copy: a second name for it, moved into place.
  const std::string link_tmp = backup_target + ".tmp";
  ::unlink(link_tmp.c_str());
  r = ::link(target.c_str(), link_tmp.c_str()) == 0 ? platform::WriteResult::kDone
                                                    : WriteTemporary(backup_target, expected);
  if (r == platform::WriteResult::kDone) r = CommitTemporary(backup_target);
  if (r != platform::WriteResult::kDone) {
    ::unlink((target + ".tmp").c_str());
    return r;
  }
  r = CommitTemporary(target);
  if (r != platform::WriteResult::kDone) return r;
  return SyncDirectory(std::filesystem::path(target).parent_path().string())
             ? platform::WriteResult::kDone
             : platform::WriteResult::kFailed;
}

std::vector<std::string> DiskFileStore::List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Full(dir), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code kind;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(kind) && !name.ends_with(".tmp")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool DiskFileStore::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(Full(path), ec);
}

bool DiskFileStore::CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(Full(path), ec);
  return std::filesystem::is_directory(Full(path), ec);
}

bool DiskFileStore::Rename(const std::string& from, const std::string& to) {
  // rename() would silently replace the target; one process owns the directory, so a check
  // first is enough (and works where hard links do not).
  if (Exists(to) || !Exists(from)) return false;
  if (std::rename(Full(from).c_str(), Full(to).c_str()) != 0) return false;
  // The move has happened whatever the flush says: a file kept aside is a courtesy, not a save.
  SyncDirectory(std::filesystem::path(Full(to)).parent_path().string());
  return true;
}

bool DiskFileStore::Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(Full(path), ec);
  return !std::filesystem::exists(Full(path), ec);
}

std::string OpenSslDigest::Md5Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(kHex[md[i] >> 4]);
    out.push_back(kHex[md[i] & 15]);
  }
  return out;
}

std::string DefaultDataDir() {
  if (const char* d = std::getenv("IDLESHIP_DATA"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/idleship";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/idleship";
  return "./idleship-data";
}

}  // namespace native
