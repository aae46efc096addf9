// PostgreSQL storage for several service instances sharing one database: a pool of libpq
// connections with prepared statements; each request is one or two statements, and the count is
// taken by one conditional UPDATE, so the database's row locks keep it exact across instances.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage.h"

namespace idleship::server {

class PostgresStorage final : public Storage {
 public:
  // Connects `pool_size` times, creates the tables when missing; throws on failure.
  PostgresStorage(const std::string& conninfo, int pool_size);
  ~PostgresStorage() override;

  CountResult Login(const std::string& name, const std::string& device_key, bool may_register,
                    int initial_uses, std::int64_t now) override;
  CountResult UseOne(const std::string& name, const std::string& device_key) override;
  Outcome StoreSave(const std::string& name, const std::string& device_key, const std::string& text,
                    std::int64_t now) override;
  SaveResult ReadSave(const std::string& name, const std::string& device_key) override;
  VersionsResult ListVersions(const std::string& name, const std::string& device_key) override;
  SaveResult ReadVersion(const std::string& name, const std::string& device_key,
                         std::int64_t number) override;
  CountResult Grant(const std::string& name, std::int64_t delta) override;
  Outcome Bind(const std::string& name, const std::string& device_key, std::int64_t now,
               bool& created) override;
  std::vector<AccountInfo> List(const std::optional<std::string>& name) override;

  // One libpq connection with the statements prepared on it.
  class Connection;

 private:
  class Lease;
  std::unique_ptr<Connection> Take();
  void Return(std::unique_ptr<Connection> connection);

  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace idleship::server
