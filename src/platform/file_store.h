// Private application data files, addressed by relative paths such as "Save/SaveData.sav".
#pragma once
#include <optional>
#include <string>

namespace platform {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The whole file, or nothing when it is missing or unreadable.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Replaces the whole file; either the new content is there afterwards or the old one is kept.
  virtual bool Replace(const std::string& path, const std::string& content) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Creates a directory and its parents; true when it exists afterwards.
  virtual bool CreateDirectory(const std::string& path) = 0;
  // Moves a file to a new name, replacing nothing: false when the target exists or on failure.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Deletes a file; true when it is gone afterwards (also when it never existed).
  virtual bool Remove(const std::string& path) = 0;
  // Where the files live, for display to the player.
  virtual std::string Location() const = 0;
};

}  // namespace platform
