// SQLite storage: one database file in WAL mode. Reads run on a pool of read-only connections in
// parallel; every write goes to one writer thread that commits whatever is queued in one
// transaction (one savepoint per request), so concurrent writes share a commit instead of
// queueing for a lock. The writer does not wait for the disk: it runs the requests' statements
// into an open transaction, and a DurableQueue's thread commits it, syncs the WAL and only then
// answers those requests, while the writer runs the next ones into a new transaction. The login
// and the use finish through a callback, so that no caller thread waits for a commit. A further
// thread checkpoints the WAL into the database file, so that the writer never stalls on a
// checkpoint's copying and fsync.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "durable_queue.h"
#include "storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace idleship::server {

class SqliteStorage final : public Storage {
 public:
  // Opens or creates the database file and starts the writer thread.
  SqliteStorage(const std::string& path, bool full_sync);
  ~SqliteStorage() override;

  CountResult Login(const std::string& name, const std::string& device_key, bool may_register,
                    int initial_uses, std::int64_t now) override;
  CountResult UseOne(const std::string& name, const std::string& device_key) override;
  Outcome StoreSave(const std::string& name, const std::string& device_key, const std::string& text,
                    std::int64_t now) override;
  SaveResult ReadSave(const std::string& name, const std::string& device_key) override;
  VersionsResult ListVersions(const std::string& name, const std::string& device_key) override;
  SaveResult ReadVersion(const std::string& name, const std::string& device_key,
                         std::int64_t number) override;
  void LoginThen(const std::string& name, const std::string& device_key, bool may_register,
                 int initial_uses, std::int64_t now, CountDone done) override;
  void UseOneThen(const std::string& name, const std::string& device_key, CountDone done) override;
  // Reads run in the caller (WAL: they never wait for the writer); writes are queued.
  bool NonBlocking() const override { return true; }
  CountResult Grant(const std::string& name, std::int64_t delta) override;
  Outcome Bind(const std::string& name, const std::string& device_key, std::int64_t now,
               bool& created) override;
  std::vector<AccountInfo> List(const std::optional<std::string>& name) override;

  // One connection with its prepared statements, used by one thread at a time.
  class Connection;

 private:
  // A write waiting for the writer thread. Run returns false when its statements failed; its
  // changes are then rolled back to its savepoint and the others commit. Done is called once per
  // job, on the durable queue's finishing thread, once its commit is synced (so each caller is
  // woken on its own, never all of them after every commit).
  struct Job : DurableQueue::Item {
    virtual bool Run(Connection& db) = 0;
  };

  // Queues `job`; false when the storage is stopping (the job is then not queued).
  bool Submit(Job& job);
  // Runs `run` on the writer connection inside the next batch; true once it committed.
  bool Write(std::function<bool(Connection&)> run);
  // Queues `run` and returns at once; `finish(committed)` runs on the writer thread.
  template <typename RunFn, typename FinishFn>
  void WriteThen(RunFn run, FinishFn finish);
  void WriterLoop();
  // Runs one job in its savepoint of the open transaction; under writer_mutex_.
  void RunJob(Job& job);
  // On the commit thread: commits the open transaction and hands over its jobs.
  void CommitOpen(std::vector<DurableQueue::Item*>& items);

  // A read-only connection borrowed from the pool for one call.
  class ReaderLease;
  std::unique_ptr<Connection> TakeReader();
  void ReturnReader(std::unique_ptr<Connection> reader);

  std::string path_;
  std::unique_ptr<Connection> writer_;
  // The writer connection is used by the writer thread (statements) and the commit thread
  // (COMMIT), one at a time. The commit thread announces itself so the writer lets it in.
  std::mutex writer_mutex_;
  std::atomic<bool> commit_waiting_ = false;
  bool in_transaction_ = false;     // a BEGIN was tried since the last commit
  bool transaction_begun_ = false;  // and succeeded
  std::vector<Job*> open_;          // jobs run in the open transaction

  // The WAL, opened a second time for the durable queue's syncs (-1 when SQLite syncs itself).
  int wal_fd_ = -1;
  std::string wal_path_;
  bool SyncWal();
  std::unique_ptr<DurableQueue> durable_;

  std::mutex queue_mutex_;
  std::condition_variable queue_ready_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread writer_thread_;

  // Checkpoints on its own connection when the writer reports a long WAL.
  void CheckpointLoop();
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

  int wal_frames_ = 0;                       // frames in the WAL after the last commit
  int next_checkpoint_frames_ = 0;           // WAL frames at which to ask for the next checkpoint
  std::atomic<bool> restart_ready_ = false;  // a long WAL is copied up to a few frames
  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wanted_;
  bool checkpoint_due_ = false;
  bool checkpoint_stopping_ = false;
  std::thread checkpoint_thread_;

  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
};

}  // namespace idleship::server
