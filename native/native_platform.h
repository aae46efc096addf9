// Platform services for a native process: real clock, files on disk, OpenSSL MD5.
#pragma once
#include <string>

#include "platform/platform.h"

namespace native {

// The system wall clock with the local time zone.
class SystemClock : public platform::Clock {
 public:
  int64_t LocalTicks() const override;
  int64_t UtcTicks() const override;
};

// Files under a root directory; Write writes a temporary file, flushes it to disk, renames it
// over the old one and flushes the directory, so a crash never leaves a torn file and a save
// reported done survives a power cut. ReplaceWithBackup hard-links the old file as the backup
// (a copy where links are not supported) before the new one is renamed over it, so the old save
// is never copied or lost on the way. Opening the store removes the save's temporary files a
// killed process left behind.
class DiskFileStore : public platform::FileStore {
 public:
  explicit DiskFileStore(std::string root);
  virtual ~DiskFileStore() = default;
  std::optional<std::string> Read(const std::string& path) override;
  platform::WriteResult Write(const std::string& path, const std::string& content) override;
  platform::WriteResult ReplaceWithBackup(const std::string& path, const std::string& backup,
                                          const std::string& content,
                                          const std::string& expected) override;
  bool Exists(const std::string& path) override;
  bool CreateDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir) override;
  std::string Location() const override { return root_; }

 protected:
  // Flushes a directory's entries (a rename in it) to disk; false when that failed.
  virtual bool SyncDirectory(const std::string& dir);

 private:
  std::string Full(const std::string& path) const;
  // Writes and flushes target + ".tmp"; the caller renames it.
  platform::WriteResult WriteTemporary(const std::string& target, const std::string& content);
  // Renames target + ".tmp" over target (the temporary goes when that fails).
  platform::WriteResult CommitTemporary(const std::string& target);
  void RemoveStaleTemporaries();
  std::string root_;
};

class OpenSslDigest : public platform::Digest {
 public:
  std::string Md5Hex(std::string_view bytes) override;
};

// The user's data directory: $IDLESHIP_DATA, else $XDG_DATA_HOME/idleship, else
// ~/.local/share/idleship.
std::string DefaultDataDir();

}  // namespace native
