/*
 * Chooses the storage backend: a non-empty PostgreSQL connection string wins even when a SQLite
 * path is set too, as it is by default. It also supplies the wall clock in whole seconds.
 */
#include "storage.h"

#include <chrono>

#include "postgres_storage.h"
#include "sqlite_storage.h"

namespace idleship::server {

std::unique_ptr<Storage> OpenStorage(const StorageOptions& options) {
  if (!options.postgres.empty()) {
    return std::make_unique<PostgresStorage>(options.postgres, options.postgres_pool);
  }
  return std::make_unique<SqliteStorage>(options.sqlite_path, options.sqlite_full_sync);
}

std::int64_t UnixSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace idleship::server
