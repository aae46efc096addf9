// Private application data files, addressed by relative paths such as "Save/SaveData.sav".
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class WriteResult {
  kDone,
  kChanged,  // ReplaceWithBackup: the file no longer held what the caller expected; nothing written
  kFull,     // the store has no room for the write; nothing written
  kFailed,   // any other failure; nothing written
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The whole file, or nothing when it is missing or unreadable.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Replaces the whole file; either the new content is there afterwards or the old one is kept.
  virtual WriteResult Write(const std::string& path, const std::string& content) = 0;
  bool Replace(const std::string& path, const std::string& content) {
    return Write(path, content) == WriteResult::kDone;
  }
  // The save's common path in one store operation: when path holds exactly `expected`, that
  // content becomes `backup` and `content` replaces path. kChanged (nothing written) when path
  // holds anything else or is missing. When the backup cannot be written, path is left as it was.
  virtual WriteResult ReplaceWithBackup(const std::string& path, const std::string& backup,
                                        const std::string& content,
                                        const std::string& expected) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Creates a directory and its parents; true when it exists afterwards.
  virtual bool CreateDirectory(const std::string& path) = 0;
  // Moves a file to a new name, replacing nothing: false when the target exists or on failure.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Deletes a file; true when it is gone afterwards (also when it never existed).
  virtual bool Remove(const std::string& path) = 0;
  // The names of the files directly in a directory (no paths, no subdirectories), sorted; empty
  // when the directory is missing.
  virtual std::vector<std::string> List(const std::string& dir) = 0;
  // Where the files live, for display to the player.
  virtual std::string Location() const = 0;
};

}  // namespace platform
