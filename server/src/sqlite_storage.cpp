#include "sqlite_storage.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "credentials.h"

namespace idleship::server {
namespace {

// [SECTION] SQL. Every value is a bound parameter.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " device_key TEXT NOT NULL,"
    " ad_free_uses INTEGER NOT NULL DEFAULT 0 CHECK (ad_free_uses BETWEEN 0 AND 2147483647),"
    " created_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    // A rowid table: its rows hold save texts of up to megabytes.
    "CREATE TABLE IF NOT EXISTS cloud_save_versions ("
    " name TEXT NOT NULL REFERENCES accounts (name) ON DELETE CASCADE,"
    " version INTEGER NOT NULL,"
    " save_text TEXT NOT NULL,"
    " saved_at INTEGER NOT NULL,"
    " PRIMARY KEY (name, version));";
// Schema 1 kept one save per account; it becomes that account's version 1.
constexpr char kMigrateFromOneSlot[] =
    "INSERT INTO cloud_save_versions (name, version, save_text, saved_at)"
    " SELECT name, 1, save_text, saved_at FROM cloud_saves;"
    "DROP TABLE cloud_saves;";
constexpr char kSelectSchemaVersion[] = "SELECT value FROM meta WHERE key = 'schema_version'";
constexpr char kHasOneSlotTable[] =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'cloud_saves'";
constexpr char kSetSchemaVersion[] =
    "INSERT INTO meta (key, value) VALUES ('schema_version', ?1)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

constexpr char kSelectAccount[] = "SELECT device_key, ad_free_uses FROM accounts WHERE name = ?1";
constexpr char kInsertAccount[] =
    "INSERT INTO accounts (name, device_key, ad_free_uses, created_at) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (name) DO NOTHING";
constexpr char kUseOne[] =
    "UPDATE accounts SET ad_free_uses = ad_free_uses - 1"
    " WHERE name = ?1 AND device_key = ?2 AND ad_free_uses > 0 RETURNING ad_free_uses";
constexpr char kAddVersion[] =
    "INSERT INTO cloud_save_versions (name, version, save_text, saved_at)"
    " SELECT a.name, COALESCE((SELECT MAX(v.version) FROM cloud_save_versions v"
    " WHERE v.name = a.name), 0) + 1, ?3, ?4 FROM accounts a"
    " WHERE a.name = ?1 AND a.device_key = ?2 RETURNING version";
constexpr char kTrimVersions[] =
    "DELETE FROM cloud_save_versions WHERE name = ?1 AND version <= ?2";
constexpr char kReadSave[] =
    "SELECT a.device_key, s.save_text FROM accounts a"
    " LEFT JOIN cloud_save_versions s ON s.name = a.name AND s.version ="
    " (SELECT MAX(version) FROM cloud_save_versions WHERE name = a.name) WHERE a.name = ?1";
constexpr char kReadVersion[] =
    "SELECT a.device_key, s.save_text FROM accounts a"
    " LEFT JOIN cloud_save_versions s ON s.name = a.name AND s.version = ?2 WHERE a.name = ?1";
constexpr char kListVersions[] =
    "SELECT a.device_key, s.version, s.saved_at, length(CAST(s.save_text AS BLOB))"
    " FROM accounts a LEFT JOIN cloud_save_versions s ON s.name = a.name WHERE a.name = ?1"
    " ORDER BY s.version DESC";
constexpr char kGrant[] =
    "UPDATE accounts SET ad_free_uses = MIN(MAX(ad_free_uses + ?2, 0), 2147483647)"
    " WHERE name = ?1 RETURNING ad_free_uses";
constexpr char kBindUpdate[] = "UPDATE accounts SET device_key = ?2 WHERE name = ?1";
constexpr char kBindInsert[] =
    "INSERT INTO accounts (name, device_key, ad_free_uses, created_at) VALUES (?1, ?2, 0, ?3)";
constexpr char kList[] =
    "SELECT a.name, a.ad_free_uses, a.created_at, length(CAST(s.save_text AS BLOB)), s.saved_at"
    " FROM accounts a LEFT JOIN cloud_save_versions s ON s.name = a.name AND s.version ="
    " (SELECT MAX(version) FROM cloud_save_versions WHERE name = a.name)"
    " WHERE ?1 IS NULL OR a.name = ?1 ORDER BY a.name";
constexpr char kInsertLogKey[] =
    "INSERT INTO meta (key, value) VALUES ('log_key', ?1)"
    " ON CONFLICT (key) DO NOTHING";
constexpr char kSelectLogKey[] = "SELECT value FROM meta WHERE key = 'log_key'";
constexpr char kBegin[] = "BEGIN IMMEDIATE";
constexpr char kCommit[] = "COMMIT";
constexpr char kRollback[] = "ROLLBACK";
constexpr char kSavepoint[] = "SAVEPOINT job";
constexpr char kRelease[] = "RELEASE job";
constexpr char kRollbackTo[] = "ROLLBACK TO job";

// Most writes a batch takes; keeps one transaction (and the wait of its first caller) short.
constexpr std::size_t kMaxBatch = 512;
// WAL frames (pages) after which a checkpoint is started; SQLite's own default.
constexpr int kCheckpointFrames = 1000;
// WAL frames after which the WAL is started over. The background checkpoint alone never catches
// up under steady writes (new frames land while it copies), and SQLite starts the WAL over only
// in a transaction that began with every frame copied: without this the file grows for as long
// as the load lasts, and each sync then also has to record the file's new size. So once a
// background checkpoint of a WAL this long has copied all it saw, the commit thread checkpoints
// what came since between two transactions (a pause of two small syncs, the frames since the
// background one having been few); and at twice this length it does so whatever the background.
constexpr int kRestartFrames = 4 * kCheckpointFrames;
// Idle read connections kept for reuse.
constexpr std::size_t kMaxIdleReaders = 256;

}  // namespace

// [SECTION] Connection and statements.
class SqliteStorage::Connection {
 public:
  Connection(const std::string& path, bool read_only) {
    const int flags =
        (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open SQLite database " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
  }
  ~Connection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }

  // The prepared statement for one of the SQL texts above, made on first use and kept.
  sqlite3_stmt* Statement(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQLite cannot prepare a statement: ") +
                               sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, stmt);
    return stmt;
  }

  // Runs SQL without parameters; throws on failure.
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string reason = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error("SQLite: " + reason);
    }
  }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// Binds, steps and finally resets one cached statement.
class Query {
 public:
  Query(SqliteStorage::Connection& connection, const char* sql)
      : stmt_(connection.Statement(sql)) {}
  ~Query() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // The bound strings must outlive the query (they are not copied).
  Query& Bind(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return *this;
  }
  Query& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Query& BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
  }

  // Steps once: true on a row; `ok()` tells a finished statement from a failed one.
  bool Next() {
    rc_ = sqlite3_step(stmt_);
    return rc_ == SQLITE_ROW;
  }
  bool ok() const { return rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
  // Steps to the end; true when the statement succeeded.
  bool Run() {
    while (Next()) {
    }
    return ok();
  }

  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_;
  int rc_ = SQLITE_DONE;
};

// The account row as the login and the use classify it.
struct AccountRow {
  bool found = false;
  std::string device_key;
  int uses = 0;
};

// Reads one account; false when the read itself failed.
bool ReadAccount(SqliteStorage::Connection& connection, const std::string& name, AccountRow& row) {
  Query query(connection, kSelectAccount);
  query.Bind(1, name);
  row.found = query.Next();
  if (row.found) {
    row.device_key = query.Text(0);
    row.uses = static_cast<int>(query.Int(1));
  }
  return query.ok();
}

CountResult ClassifyCount(const AccountRow& row, const std::string& device_key) {
  if (!row.found) return {.outcome = Outcome::kUnknownUser};
  if (row.device_key != device_key) return {.outcome = Outcome::kWrongDevice};
  return {.outcome = Outcome::kOk, .uses = row.uses};
}

// Brings the tables to kSchemaVersion inside the caller's transaction; throws for a database of a
// newer build. A database without `schema_version` is schema 1 when it has the one-slot table,
// else new. PRAGMA user_version follows along: builds before the version in `meta` refuse a file
// whose user_version is above theirs, so they never open a migrated database as an empty one.
void Migrate(SqliteStorage::Connection& db, const std::string& path) {
  std::int64_t found = 0;
  {
    Query user_version(db, "PRAGMA user_version");
    if (user_version.Next()) found = user_version.Int(0);
  }
  db.Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
  {
    Query stored(db, kSelectSchemaVersion);
    if (stored.Next()) {
      found = std::max(found, static_cast<std::int64_t>(std::atoll(stored.Text(0).c_str())));
    } else {
      Query one_slot(db, kHasOneSlotTable);
      if (one_slot.Next()) found = std::max<std::int64_t>(found, 1);
    }
  }
  if (found > kSchemaVersion) {
    throw std::runtime_error("database " + path + " has schema version " + std::to_string(found) +
                             ", made by a newer idleship-server (this one knows up to " +
                             std::to_string(kSchemaVersion) + "): not opened");
  }
  db.Exec(kSchema);
  if (found == 1) db.Exec(kMigrateFromOneSlot);
  const std::string version = std::to_string(kSchemaVersion);
  Query set(db, kSetSchemaVersion);
  if (!set.Bind(1, version).Run())
    throw std::runtime_error("SQLite: cannot store the schema version");
  db.Exec(("PRAGMA user_version = " + version).c_str());
}

}  // namespace

class SqliteStorage::ReaderLease {
 public:
  explicit ReaderLease(SqliteStorage& owner) : owner_(owner), connection_(owner.TakeReader()) {}
  ~ReaderLease() { owner_.ReturnReader(std::move(connection_)); }
  ReaderLease(const ReaderLease&) = delete;
  ReaderLease& operator=(const ReaderLease&) = delete;
  Connection& operator*() { return *connection_; }

 private:
  SqliteStorage& owner_;
  std::unique_ptr<Connection> connection_;
};

// [SECTION] Opening and the writer thread.
SqliteStorage::SqliteStorage(const std::string& path, bool full_sync) : path_(path) {
  writer_ = std::make_unique<Connection>(path, false);
  writer_->Exec("PRAGMA journal_mode = WAL");
  writer_->Exec(full_sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  writer_->Exec("PRAGMA foreign_keys = ON");
  writer_->Exec(kBegin);
  try {
    Migrate(*writer_, path);
    const std::string fresh_key = RandomKey();
    Query insert(*writer_, kInsertLogKey);
    insert.Bind(1, fresh_key).Run();
    Query select(*writer_, kSelectLogKey);
    if (select.Next()) log_key_ = select.Text(0);
  } catch (const std::exception&) {
    Query(*writer_, kRollback).Run();
    throw;
  }
  writer_->Exec(kCommit);
  if (log_key_.empty()) throw std::runtime_error("cannot make the access log key");

  // The hook takes over from SQLite's automatic checkpoint, which would run inside COMMIT.
  writer_->Exec("PRAGMA journal_size_limit = 67108864");
  checkpointer_ = std::make_unique<Connection>(path, false);
  // A connection learns that the file is in WAL mode when it first reads it; until then its
  // checkpoints do nothing at all (and the WAL grew for as long as the server ran).
  checkpointer_->Exec("PRAGMA journal_mode = WAL");
  next_checkpoint_frames_ = kCheckpointFrames;
  sqlite3_wal_hook(writer_->db(), &SqliteStorage::OnWalCommit, this);

  // Full sync without the writer waiting for the disk: the commit thread commits with
  // synchronous = NORMAL (the commit's WAL frames are written, not synced), then fdatasyncs the
  // WAL and only then answers the commit's requests, while the writer runs the next requests into
  // a new transaction. An acknowledged write is as durable as with synchronous = FULL:
  // - fdatasync on any descriptor of the file makes every byte written before the call durable;
  //   the queue answers a commit only after a sync that began after its COMMIT returned.
  // - Recovery reads the WAL's frames in order with checksums chained from the start, so a
  //   later commit never survives without the earlier ones it read.
  // - NORMAL keeps SQLite's own syncs where the WAL's history is rewritten: a checkpoint syncs
  //   the WAL before copying and the database file after, and a WAL that starts over after a
  //   checkpoint has its new header synced, so frames are only ever reused once the database
  //   file holds them.
  // - SQLite deletes the WAL only when its last connection closes, and this process keeps the
  //   writer's open, so the descriptor opened here stays the WAL (checked after each sync).
  // Readers may see a commit up to one sync before it is durable (as with NORMAL); every write's
  // own answer waits for the sync. If the WAL cannot be opened, SQLite syncs each commit itself.
  std::function<bool()> sync;
  const char* file = sqlite3_db_filename(writer_->db(), "main");
  if (full_sync && file && *file) {
    wal_path_ = sqlite3_filename_wal(file);
    wal_fd_ = open(wal_path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (wal_fd_ >= 0) {
      writer_->Exec("PRAGMA synchronous = NORMAL");
      sync = [this] { return SyncWal(); };
    }
  }
  durable_ = std::make_unique<DurableQueue>(
      [this](std::vector<DurableQueue::Item*>& items) { CommitOpen(items); }, std::move(sync));
  // Named, so that top -H and perf tell the stages apart.
  checkpoint_thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "db-checkpoint");
    CheckpointLoop();
  });
  writer_thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "db-writer");
    WriterLoop();
  });
}

bool SqliteStorage::SyncWal() {
  if (fdatasync(wal_fd_) != 0) return false;
  // Only the link count: asking for the times (as fstat does) makes the kernel give the next
  // write a fine-grained change time, so every sync also had to write the inode (~60 us more).
  struct statx status {};
  if (statx(wal_fd_, "", AT_EMPTY_PATH, STATX_NLINK, &status) != 0) return false;
  if ((status.stx_mask & STATX_NLINK) == 0 || status.stx_nlink > 0) return true;
  // The WAL was deleted and made anew (it cannot be while the writer is open; if it ever is,
  // SQLite had checkpointed the old one): sync the new one.
  close(wal_fd_);
  wal_fd_ = open(wal_path_.c_str(), O_RDONLY | O_CLOEXEC);
  return wal_fd_ >= 0 && fdatasync(wal_fd_) == 0;
}

int SqliteStorage::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
  auto* storage = static_cast<SqliteStorage*>(self);
  storage->wal_frames_ = frames;
  // One checkpoint per kCheckpointFrames new frames, not one after every commit past the mark:
  // each one syncs the WAL and the database file, beside the commits' own syncs.
  if (frames < storage->next_checkpoint_frames_ - kCheckpointFrames) {
    storage->next_checkpoint_frames_ = kCheckpointFrames;  // the WAL started over
  }
  if (frames >= storage->next_checkpoint_frames_) {
    storage->next_checkpoint_frames_ = frames + kCheckpointFrames;
    {
      std::lock_guard lock(storage->checkpoint_mutex_);
      storage->checkpoint_due_ = true;
    }
    storage->checkpoint_wanted_.notify_one();
  }
  return SQLITE_OK;
}

void SqliteStorage::CheckpointLoop() {
  for (;;) {
    {
      std::unique_lock lock(checkpoint_mutex_);
      checkpoint_wanted_.wait(lock, [&] { return checkpoint_due_ || checkpoint_stopping_; });
      if (checkpoint_stopping_) return;
      checkpoint_due_ = false;
    }
    // Passive: copies what no reader still needs and never blocks the writer; a busy or
    // partial checkpoint is simply done again after the next commits.
    int frames = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(checkpointer_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames,
                                  &copied) == SQLITE_OK &&
        frames >= kRestartFrames && copied == frames) {
      restart_ready_.store(true, std::memory_order_release);
    }
  }
}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_ready_.notify_all();
  if (writer_thread_.joinable()) writer_thread_.join();
  durable_.reset();  // syncs and answers the last batches
  if (wal_fd_ >= 0) close(wal_fd_);
  {
    std::lock_guard lock(checkpoint_mutex_);
    checkpoint_stopping_ = true;
  }
  checkpoint_wanted_.notify_all();
  if (checkpoint_thread_.joinable()) checkpoint_thread_.join();
}

bool SqliteStorage::Submit(Job& job) {
  {
    std::lock_guard lock(queue_mutex_);
    if (stopping_) return false;
    queue_.push_back(&job);
  }
  queue_ready_.notify_one();
  return true;
}

bool SqliteStorage::Write(std::function<bool(Connection&)> run) {
  // Lives on this stack until Done has let go of its lock.
  struct Waiting final : Job {
    std::function<bool(Connection&)> run;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool durable = false;
    bool Run(Connection& db) override { return run(db); }
    void Done(bool ok) override {
      // Notified under the lock: the waiter cannot return (and take the job off its stack)
      // before the notification is done with it.
      std::lock_guard lock(mutex);
      durable = ok;
      finished = true;
      done.notify_one();
    }
  } job;
  job.run = std::move(run);
  if (!Submit(job)) return false;
  std::unique_lock lock(job.mutex);
  job.done.wait(lock, [&] { return job.finished; });
  return job.durable;
}

template <typename RunFn, typename FinishFn>
void SqliteStorage::WriteThen(RunFn run, FinishFn finish) {
  struct Queued final : Job {
    Queued(RunFn r, FinishFn f) : run_fn(std::move(r)), finish_fn(std::move(f)) {}
    RunFn run_fn;
    FinishFn finish_fn;
    bool Run(Connection& db) override { return run_fn(db); }
    void Done(bool ok) override {
      std::unique_ptr<Queued> self(this);
      finish_fn(ok);
    }
  };
  auto job = std::make_unique<Queued>(std::move(run), std::move(finish));
  if (!Submit(*job)) {
    job->finish_fn(false);
    return;
  }
  static_cast<void>(job.release());  // the writer finishes it, which deletes it
}

void SqliteStorage::WriterLoop() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(queue_mutex_);
      queue_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left
      while (!queue_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    for (Job* job : batch) {
      // The commit thread goes first: it holds up everything its commit answers.
      while (commit_waiting_.load(std::memory_order_acquire)) std::this_thread::yield();
      std::lock_guard lock(writer_mutex_);
      if (!in_transaction_) {
        transaction_begun_ = Query(*writer_, kBegin).Run();
        in_transaction_ = true;
      }
      // Without a transaction the job stays uncommitted.
      if (transaction_begun_) RunJob(*job);
      open_.push_back(job);
    }
    batch.clear();
    durable_->Ready();
  }
}

void SqliteStorage::RunJob(Job& job) {
  Connection& db = *writer_;
  job.committed = false;
  if (!Query(db, kSavepoint).Run()) return;
  bool ok = false;
  try {
    ok = job.Run(db);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) Query(db, kRollbackTo).Run();
  job.committed = Query(db, kRelease).Run() && ok;
}

void SqliteStorage::CommitOpen(std::vector<DurableQueue::Item*>& items) {
  commit_waiting_.store(true, std::memory_order_release);
  std::lock_guard lock(writer_mutex_);
  commit_waiting_.store(false, std::memory_order_release);
  if (!in_transaction_) return;
  in_transaction_ = false;
  if (transaction_begun_ && !Query(*writer_, kCommit).Run()) {
    Query(*writer_, kRollback).Run();
    for (Job* job : open_) job->committed = false;
  }
  if (restart_ready_.exchange(false, std::memory_order_acq_rel) ||
      wal_frames_ >= 2 * kRestartFrames) {
    // No transaction is open and the writer waits: this copies every frame, so the writer's
    // next transaction writes the WAL from its start again. Passive: a busy checkpoint or a
    // reader still on old frames just leaves it to a later commit.
    sqlite3_wal_checkpoint_v2(writer_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    wal_frames_ = 0;
  }
  items.assign(open_.begin(), open_.end());
  open_.clear();
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
  {
    std::lock_guard lock(readers_mutex_);
    if (!idle_readers_.empty()) {
      auto reader = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Connection>(path_, true);
  // Readers share the file's pages through the OS instead of each caching its own copy.
  reader->Exec("PRAGMA mmap_size = 268435456");
  return reader;
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> reader) {
  std::lock_guard lock(readers_mutex_);
  if (idle_readers_.size() < kMaxIdleReaders) idle_readers_.push_back(std::move(reader));
}

// [SECTION] Operations.
namespace {

// The login's write: binds a free name, then reads who holds it (another login may have taken it
// first). False when a statement failed.
bool Register(SqliteStorage::Connection& db, const std::string& name, const std::string& device_key,
              int initial_uses, std::int64_t now, AccountRow& row, bool& inserted) {
  Query insert(db, kInsertAccount);
  insert.Bind(1, name).Bind(2, device_key).Bind(3, std::int64_t{initial_uses}).Bind(4, now);
  if (!insert.Run()) return false;
  inserted = sqlite3_changes(db.db()) == 1;
  return ReadAccount(db, name, row);
}

CountResult Registered(bool committed, const AccountRow& row, const std::string& device_key,
                       bool inserted) {
  if (!committed) return {};
  CountResult result = ClassifyCount(row, device_key);
  result.registered = inserted;
  return result;
}

// The use: takes one in one conditional update, or finds why not. False when a statement failed.
bool TakeOne(SqliteStorage::Connection& db, const std::string& name, const std::string& device_key,
             CountResult& result) {
  Query use(db, kUseOne);
  use.Bind(1, name).Bind(2, device_key);
  if (use.Next()) {
    result = {.outcome = Outcome::kOk, .uses = static_cast<int>(use.Int(0))};
    return use.Run();
  }
  if (!use.ok()) return false;
  // Nothing taken: tell the caller why.
  AccountRow row;
  if (!ReadAccount(db, name, row)) return false;
  result = ClassifyCount(row, device_key);
  if (result.outcome == Outcome::kOk) result = {.outcome = Outcome::kNoUsesLeft};
  return true;
}

}  // namespace

CountResult SqliteStorage::Login(const std::string& name, const std::string& device_key,
                                 bool may_register, int initial_uses, std::int64_t now) {
  AccountRow row;
  try {
    ReaderLease reader(*this);
    if (!ReadAccount(*reader, name, row)) return {};
  } catch (const std::exception&) {
    return {};
  }
  if (row.found) return ClassifyCount(row, device_key);
  if (!may_register) return {.outcome = Outcome::kRegistrationClosed};
  bool inserted = false;
  const bool committed = Write([&](Connection& db) {
    return Register(db, name, device_key, initial_uses, now, row, inserted);
  });
  return Registered(committed, row, device_key, inserted);
}

void SqliteStorage::LoginThen(const std::string& name, const std::string& device_key,
                              bool may_register, int initial_uses, std::int64_t now,
                              CountDone done) {
  AccountRow row;
  bool read = false;
  try {
    ReaderLease reader(*this);
    read = ReadAccount(*reader, name, row);
  } catch (const std::exception&) {
  }
  if (!read) return done({});
  if (row.found) return done(ClassifyCount(row, device_key));
  if (!may_register) return done({.outcome = Outcome::kRegistrationClosed});
  // The write owns copies (the caller's strings are gone by the time it runs); the job's two
  // parts share them through a plain pointer, deleted by the last.
  struct Pending {
    std::string name, device_key;
    AccountRow row{};
    bool inserted = false;
    CountDone done;
  };
  auto* pending = new Pending{.name = name, .device_key = device_key, .done = std::move(done)};
  WriteThen(
      [pending, initial_uses, now](Connection& db) {
        return Register(db, pending->name, pending->device_key, initial_uses, now, pending->row,
                        pending->inserted);
      },
      [pending](bool committed) {
        std::unique_ptr<Pending> owned(pending);
        owned->done(Registered(committed, owned->row, owned->device_key, owned->inserted));
      });
}

CountResult SqliteStorage::UseOne(const std::string& name, const std::string& device_key) {
  CountResult result;
  const bool committed =
      Write([&](Connection& db) { return TakeOne(db, name, device_key, result); });
  return committed ? result : CountResult{};
}

void SqliteStorage::UseOneThen(const std::string& name, const std::string& device_key,
                               CountDone done) {
  struct Pending {
    std::string name, device_key;
    CountResult result{};
    CountDone done;
  };
  auto* pending =
      new Pending{.name = name, .device_key = device_key, .result = {}, .done = std::move(done)};
  WriteThen(
      [pending](Connection& db) {
        return TakeOne(db, pending->name, pending->device_key, pending->result);
      },
      [pending](bool committed) {
        std::unique_ptr<Pending> owned(pending);
        owned->done(committed ? owned->result : CountResult{});
      });
}

Outcome SqliteStorage::StoreSave(const std::string& name, const std::string& device_key,
                                 const std::string& text, std::int64_t now) {
  Outcome outcome = Outcome::kStorageError;
  // The new version and the trim share the request's savepoint: both land or neither.
  const bool committed = Write([&](Connection& db) {
    Query add(db, kAddVersion);
    add.Bind(1, name).Bind(2, device_key).Bind(3, text).Bind(4, now);
    if (add.Next()) {
      const std::int64_t added = add.Int(0);
      if (!add.Run()) return false;
      Query trim(db, kTrimVersions);
      if (!trim.Bind(1, name).Bind(2, added - kKeptVersions).Run()) return false;
      outcome = Outcome::kOk;
      return true;
    }
    if (!add.ok()) return false;
    AccountRow row;
    if (!ReadAccount(db, name, row)) return false;
    outcome = ClassifyCount(row, device_key).outcome;
    if (outcome == Outcome::kOk) outcome = Outcome::kStorageError;
    return true;
  });
  return committed ? outcome : Outcome::kStorageError;
}

namespace {

// A save read by kReadSave or kReadVersion: the account's key, then the text or NULL.
SaveResult ReadOneSave(Query& read, const std::string& device_key, Outcome missing) {
  if (!read.Next()) return {.outcome = read.ok() ? Outcome::kUnknownUser : Outcome::kStorageError};
  if (read.Text(0) != device_key) return {.outcome = Outcome::kWrongDevice};
  if (read.IsNull(1)) return {.outcome = missing};
  return {.outcome = Outcome::kOk, .text = read.Text(1)};
}

}  // namespace

SaveResult SqliteStorage::ReadSave(const std::string& name, const std::string& device_key) {
  try {
    ReaderLease reader(*this);
    Query read(*reader, kReadSave);
    read.Bind(1, name);
    return ReadOneSave(read, device_key, Outcome::kNoSave);
  } catch (const std::exception&) {
    return {};
  }
}

SaveResult SqliteStorage::ReadVersion(const std::string& name, const std::string& device_key,
                                      std::int64_t number) {
  try {
    ReaderLease reader(*this);
    Query read(*reader, kReadVersion);
    read.Bind(1, name).Bind(2, number);
    return ReadOneSave(read, device_key, Outcome::kNoVersion);
  } catch (const std::exception&) {
    return {};
  }
}

VersionsResult SqliteStorage::ListVersions(const std::string& name, const std::string& device_key) {
  try {
    ReaderLease reader(*this);
    Query list(*reader, kListVersions);
    list.Bind(1, name);
    VersionsResult result{.outcome = Outcome::kUnknownUser};
    while (list.Next()) {
      if (list.Text(0) != device_key) return {.outcome = Outcome::kWrongDevice};
      result.outcome = Outcome::kOk;
      if (list.IsNull(1)) continue;  // the account, without uploads
      result.versions.push_back(
          {.number = list.Int(1), .saved_at = list.Int(2), .bytes = list.Int(3)});
    }
    if (!list.ok()) return {};
    return result;
  } catch (const std::exception&) {
    return {};
  }
}

CountResult SqliteStorage::Grant(const std::string& name, std::int64_t delta) {
  CountResult result;
  const bool committed = Write([&](Connection& db) {
    Query grant(db, kGrant);
    grant.Bind(1, name).Bind(2, delta);
    if (grant.Next()) {
      result = {.outcome = Outcome::kOk, .uses = static_cast<int>(grant.Int(0))};
      return grant.Run();
    }
    result = {.outcome = Outcome::kUnknownUser};
    return grant.ok();
  });
  return committed ? result : CountResult{};
}

Outcome SqliteStorage::Bind(const std::string& name, const std::string& device_key,
                            std::int64_t now, bool& created) {
  const bool committed = Write([&](Connection& db) {
    Query update(db, kBindUpdate);
    update.Bind(1, name).Bind(2, device_key);
    if (!update.Run()) return false;
    created = sqlite3_changes(db.db()) == 0;
    if (!created) return true;
    Query insert(db, kBindInsert);
    insert.Bind(1, name).Bind(2, device_key).Bind(3, now);
    return insert.Run();
  });
  return committed ? Outcome::kOk : Outcome::kStorageError;
}

std::vector<AccountInfo> SqliteStorage::List(const std::optional<std::string>& name) {
  std::vector<AccountInfo> accounts;
  ReaderLease reader(*this);
  Query list(*reader, kList);
  if (name) {
    list.Bind(1, *name);
  } else {
    list.BindNull(1);
  }
  while (list.Next()) {
    accounts.push_back({.name = list.Text(0),
                        .uses = static_cast<int>(list.Int(1)),
                        .save_bytes = list.IsNull(3) ? -1 : list.Int(3),
                        .created_at = list.Int(2),
                        .saved_at = list.IsNull(4) ? 0 : list.Int(4)});
  }
  if (!list.ok()) throw std::runtime_error("SQLite: cannot list the accounts");
  return accounts;
}

}  // namespace idleship::server
