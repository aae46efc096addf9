// Account storage of the web service: one interface, a SQLite and a PostgreSQL implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace idleship::server {

// What a storage operation found; the service turns each into a reply.
enum class Outcome {
  kOk,
  kUnknownUser,
  kWrongDevice,
  kNoUsesLeft,
  kNoSave,
  kNoVersion,  // the account has no cloud save of that number
  kRegistrationClosed,
  kStorageError,
};

// A result that carries the ad-free count left (valid when outcome is kOk).
struct CountResult {
  Outcome outcome = Outcome::kStorageError;
  int uses = 0;
  bool registered = false;  // Login only: this call created the account
};

// A stored save text (valid when outcome is kOk).
struct SaveResult {
  Outcome outcome = Outcome::kStorageError;
  std::string text{};
};

// One kept upload: its number (1 for the account's first, counting up), time and size.
struct SaveVersion {
  std::int64_t number = 0;
  std::int64_t saved_at = 0;  // Unix seconds
  std::int64_t bytes = 0;
};

// The kept uploads, newest first (valid when outcome is kOk; empty: none yet).
struct VersionsResult {
  Outcome outcome = Outcome::kStorageError;
  std::vector<SaveVersion> versions{};
};

// Uploads kept per account; an upload beyond them drops the oldest in the same transaction.
inline constexpr int kKeptVersions = 10;

// The layout of the tables this build reads and writes, kept in `meta` as `schema_version`.
// 1: one cloud save per account (`cloud_saves`); 2: the last kKeptVersions uploads
// (`cloud_save_versions`). Opening migrates an older database and refuses a newer one.
inline constexpr int kSchemaVersion = 2;

// One account as the admin command shows it; device keys stay inside the storage.
struct AccountInfo {
  std::string name{};
  int uses = 0;
  std::int64_t save_bytes = -1;  // -1: no cloud save
  std::int64_t created_at = 0;   // Unix seconds
  std::int64_t saved_at = 0;     // Unix seconds of the last upload, 0 without one
};

// Largest ad-free count an account can hold (the client keeps it in a 32-bit int).
inline constexpr std::int64_t kMaxUses = 2147483647;

// Storage of accounts and cloud saves. `device_key` is the one-way key derived from the device
// identifier (credentials.h); the clear identifier never reaches the storage. Every operation is
// safe to call from many threads at once.
class Storage {
 public:
  virtual ~Storage() = default;

  // Checks the name against the device; a free name is bound to the device when `may_register`.
  virtual CountResult Login(const std::string& name, const std::string& device_key,
                            bool may_register, int initial_uses, std::int64_t now) = 0;
  // Takes one ad-free use in one atomic step; never goes below 0.
  virtual CountResult UseOne(const std::string& name, const std::string& device_key) = 0;
  // Adds the account's newest cloud save, dropping the oldest beyond kKeptVersions.
  virtual Outcome StoreSave(const std::string& name, const std::string& device_key,
                            const std::string& text, std::int64_t now) = 0;
  // Reads the account's newest cloud save.
  virtual SaveResult ReadSave(const std::string& name, const std::string& device_key) = 0;
  // Lists the kept uploads, newest first.
  virtual VersionsResult ListVersions(const std::string& name, const std::string& device_key) = 0;
  // Reads one kept upload by its number.
  virtual SaveResult ReadVersion(const std::string& name, const std::string& device_key,
                                 std::int64_t number) = 0;

  // The same two calls, finishing through `done`, which may run on a thread of the storage.
  // Here they just call the blocking ones; a backend that can finish a call without holding its
  // caller overrides them (see NonBlocking).
  using CountDone = std::function<void(CountResult)>;
  virtual void LoginThen(const std::string& name, const std::string& device_key, bool may_register,
                         int initial_uses, std::int64_t now,
                         CountDone done) {  // NOLINT(performance-unnecessary-value-param): a sink
    done(Login(name, device_key, may_register, initial_uses, now));
  }
  virtual void UseOneThen(const std::string& name, const std::string& device_key,
                          CountDone done) {  // NOLINT(performance-unnecessary-value-param): a sink
    done(UseOne(name, device_key));
  }
  // True when LoginThen and UseOneThen never block their caller longer than a read of a local
  // file takes: the front end then calls them on its event loop instead of a pool thread.
  virtual bool NonBlocking() const { return false; }

  // Admin: adds `delta` (may be negative) to the count, clamped to 0..kMaxUses.
  virtual CountResult Grant(const std::string& name, std::int64_t delta) = 0;
  // Admin: binds the name to a device, creating the account when it does not exist.
  // `created` tells which of the two happened.
  virtual Outcome Bind(const std::string& name, const std::string& device_key, std::int64_t now,
                       bool& created) = 0;
  // Admin: one account, or all of them sorted by name when `name` is empty.
  virtual std::vector<AccountInfo> List(const std::optional<std::string>& name) = 0;

  // The secret that keys the device tags of the access log; made once, kept in the database.
  const std::string& LogKey() const { return log_key_; }

 protected:
  std::string log_key_;  // set by each backend when it opens
};

// How to reach the database, from the command line.
struct StorageOptions {
  std::string sqlite_path = "idleship.db";
  std::string postgres;          // connection string; non-empty selects PostgreSQL
  bool sqlite_full_sync = true;  // fsync every commit (batched) instead of at checkpoints
  int postgres_pool = 32;        // connections per service instance
};

// Opens (and on first use creates) the database; throws std::runtime_error with the reason.
std::unique_ptr<Storage> OpenStorage(const StorageOptions& options);

// The wall clock in Unix seconds: the `now` that callers pass to the storage.
std::int64_t UnixSecondsNow();

}  // namespace idleship::server
