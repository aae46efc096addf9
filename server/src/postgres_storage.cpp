/*
 * Keeps accounts, ad-free counts and versioned saves in PostgreSQL. The constructor first brings
 * the schema up to date on a connection of its own, then fills the pool, where each connection
 * prepares the whole statement table as it opens. An operation takes a `Lease`, checks it with
 * `healthy()`, runs prepared statements by name and turns the rows into an outcome; the lease
 * gives the connection back at scope exit. The mutex guards the idle list alone, and a leased
 * connection belongs to one caller. Correctness between instances rests on row locks and
 * conditional SQL, not on anything held in memory.
 */
#include "postgres_storage.h"

#include <libpq-fe.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "credentials.h"

namespace idleship::server {
namespace {

// [SECTION] SQL. Every value is a bound parameter.
// One implicit transaction: instances starting together wait here for each other. Brings the
// tables to kSchemaVersion (`meta`'s schema_version; without it, schema 1 when the one-slot table
// exists, else new), migrating the one save of schema 1 to version 1 and refusing a newer schema.
std::string SchemaSql() {
  // The number goes into the text because a DO block takes no bound parameters. It is built from
  // an integer constant, so it needs no quoting.
  const std::string latest = std::to_string(kSchemaVersion);
  // `stored` picks the path. No schema_version row and no cloud_saves gives 0: the tables are
  // created and nothing is copied. No row but cloud_saves present gives 1: each save is copied as
  // version 1 and the old table dropped. A `stored` above the latest raises, which rolls back
  // everything before it. The last INSERT records the version, so the next start finds it and
  // copies nothing.
  return "SET client_min_messages = warning;"
         "SELECT pg_advisory_xact_lock(72103017);"
         "CREATE TABLE IF NOT EXISTS accounts ("
         " name TEXT PRIMARY KEY,"
         " device_key TEXT NOT NULL,"
         " ad_free_uses INTEGER NOT NULL DEFAULT 0 CHECK (ad_free_uses >= 0),"
         " created_at BIGINT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
         "DO $$ DECLARE stored INTEGER; BEGIN"
         " SELECT value::integer INTO stored FROM meta WHERE key = 'schema_version';"
         " IF stored IS NULL THEN"
         "  stored := CASE WHEN to_regclass('cloud_saves') IS NULL THEN 0 ELSE 1 END;"
         " END IF;"
         " IF stored > " +
         latest +
         " THEN"
         "  RAISE EXCEPTION 'the database has schema version %, made by a newer idleship-server"
         " (this one knows up to " +
         latest +
         "): not opened', stored;"
         " END IF;"
         " CREATE TABLE IF NOT EXISTS cloud_save_versions ("
         "  name TEXT NOT NULL REFERENCES accounts (name) ON DELETE CASCADE,"
         "  version INTEGER NOT NULL,"
         "  save_text TEXT NOT NULL,"
         "  saved_at BIGINT NOT NULL,"
         "  PRIMARY KEY (name, version));"
         " IF stored = 1 THEN"
         "  INSERT INTO cloud_save_versions (name, version, save_text, saved_at)"
         "   SELECT name, 1, save_text, saved_at FROM cloud_saves;"
         "  DROP TABLE cloud_saves;"
         " END IF;"
         " INSERT INTO meta (key, value) VALUES ('schema_version', '" +
         latest +
         "')"
         "  ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value;"
         "END $$;";
}

// One row of the statement table. Parameter types are not declared when preparing, so the server
// infers them from the SQL; casts such as `$1::text` or `$4::integer` fix the type where the
// context alone would leave it open or pick another.
struct Prepared {
  const char* name;
  const char* sql;
};

// Statement name, SQL.
constexpr std::array kStatements{
    Prepared{.name = "select_account",
             .sql = "SELECT device_key, ad_free_uses FROM accounts WHERE name = $1"},
    Prepared{.name = "insert_account",
             .sql = "INSERT INTO accounts (name, device_key, ad_free_uses, created_at)"
                    " VALUES ($1, $2, $3, $4) ON CONFLICT (name) DO NOTHING"},
    Prepared{.name = "use_one",
             .sql = "UPDATE accounts SET ad_free_uses = ad_free_uses - 1"
                    " WHERE name = $1 AND device_key = $2 AND ad_free_uses > 0"
                    " RETURNING ad_free_uses"},
    // Holds the account's row until the upload commits, so concurrent uploads of one account
    // number their versions one after the other.
    Prepared{.name = "lock_account",
             .sql = "SELECT device_key, ad_free_uses FROM accounts WHERE name = $1 FOR UPDATE"},
    // The trim sees the rows from before the insert: it drops only the ones now too old.
    Prepared{.name = "add_version",
             .sql = "WITH added AS (INSERT INTO cloud_save_versions"
                    " (name, version, save_text, saved_at)"
                    " SELECT $1, COALESCE(MAX(version), 0) + 1, $2, $3 FROM cloud_save_versions"
                    " WHERE name = $1 RETURNING version),"
                    " trimmed AS (DELETE FROM cloud_save_versions WHERE name = $1"
                    " AND version <= (SELECT version FROM added) - $4::integer)"
                    " SELECT version FROM added"},
    Prepared{.name = "read_save",
             .sql = "SELECT a.device_key, s.save_text FROM accounts a"
                    " LEFT JOIN cloud_save_versions s ON s.name = a.name AND s.version ="
                    " (SELECT MAX(version) FROM cloud_save_versions WHERE name = a.name)"
                    " WHERE a.name = $1"},
    Prepared{.name = "read_version",
             .sql =
                 "SELECT a.device_key, s.save_text FROM accounts a"
                 " LEFT JOIN cloud_save_versions s ON s.name = a.name AND s.version = $2::integer"
                 " WHERE a.name = $1"},
    Prepared{.name = "list_versions",
             .sql = "SELECT a.device_key, s.version, s.saved_at, octet_length(s.save_text)"
                    " FROM accounts a LEFT JOIN cloud_save_versions s ON s.name = a.name"
                    " WHERE a.name = $1 ORDER BY s.version DESC"},
    Prepared{.name = "grant",
             .sql = "UPDATE accounts SET ad_free_uses ="
                    " LEAST(GREATEST(ad_free_uses::bigint + $2::bigint, 0), 2147483647)"
                    " WHERE name = $1 RETURNING ad_free_uses"},
    Prepared{.name = "bind",
             .sql = "INSERT INTO accounts (name, device_key, ad_free_uses, created_at)"
                    " VALUES ($1, $2, 0, $3) ON CONFLICT (name) DO UPDATE"
                    " SET device_key = EXCLUDED.device_key RETURNING (xmax = 0)"},
    Prepared{.name = "list",
             .sql = "SELECT a.name, a.ad_free_uses, a.created_at, octet_length(s.save_text),"
                    " s.saved_at FROM accounts a LEFT JOIN cloud_save_versions s ON s.name = a.name"
                    " AND s.version ="
                    " (SELECT MAX(version) FROM cloud_save_versions WHERE name = a.name)"
                    " WHERE $1::text IS NULL OR a.name = $1 ORDER BY a.name COLLATE \"C\""},
    Prepared{.name = "insert_log_key",
             .sql = "INSERT INTO meta (key, value) VALUES ('log_key', $1)"
                    " ON CONFLICT (key) DO NOTHING"},
    Prepared{.name = "log_key", .sql = "SELECT value FROM meta WHERE key = 'log_key'"},
};

// Owns one PGresult.
class Result {
 public:
  // Takes ownership, null included: libpq reports a null result as a fatal error with zero rows,
  // and clearing it does nothing. The data stays readable after the connection has moved on to
  // another statement.
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  // A copy would clear the same PGresult twice. Functions can still return a `Result` by value,
  // because the temporary is built directly in the caller's place.
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  // Both statuses count as success: statements that return rows give TUPLES_OK even with zero
  // rows, and the others give COMMAND_OK. Zero rows is therefore an answer for the caller to
  // interpret, not a failure.
  bool ok() const {
    const ExecStatusType status = PQresultStatus(result_);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
  }
  int rows() const { return PQntuples(result_); }
  // libpq gives the count as text, empty for commands that have none, and that reads as 0 here. An
  // insert skipped by ON CONFLICT DO NOTHING gives "0".
  std::int64_t affected() const {
    const char* text = PQcmdTuples(result_);
    return text && *text ? std::stoll(text) : 0;
  }
  bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  // A NULL column also comes out as an empty string, so callers that must tell the two apart ask
  // `IsNull` first.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  // Parses the text form of the column. On NULL the text is empty and `stoll` throws, so nullable
  // columns need an `IsNull` check before this.
  std::int64_t Int(int row, int column) const {
    return std::stoll(PQgetvalue(result_, row, column));
  }
  std::string error() const { return PQresultErrorMessage(result_); }

 private:
  PGresult* result_;
};

}  // namespace

// [SECTION] Connections and the pool.
class PostgresStorage::Connection {
 public:
  explicit Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_) throw std::runtime_error("PostgreSQL: out of memory");
    Setup();
  }
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Reconnects a connection that the server dropped; false while the server cannot be reached.
  bool Healthy() {
    // `PQstatus` reads libpq's local state and sends nothing, so a drop shows up here after some
    // command on the connection has already failed.
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    try {
      // A reset opens a new server session. Prepared statements live in the session, so they must
      // be made again along with the encoding.
      Setup();
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }

  // Runs SQL without parameters (BEGIN, COMMIT, ROLLBACK).
  Result Exec(const char* sql) { return Result(PQexec(conn_, sql)); }

  // Runs a prepared statement with text parameters (nullptr is SQL NULL).
  template <std::size_t N>
  Result Run(const char* statement, const std::array<const std::string*, N>& params) {
    std::array<const char*, N> values{};
    std::array<int, N> lengths{};
    for (std::size_t i = 0; i < N; ++i) {
      // A null pointer becomes SQL NULL, while an empty string stays an empty string. The pointers
      // refer to the callers' strings, which must outlive the call.
      values[i] = params[i] ? params[i]->data() : nullptr;
      lengths[i] = params[i] ? static_cast<int>(params[i]->size()) : 0;
    }
    // The null format array marks all parameters as text, and the final 0 asks for text results,
    // which `Text` and `Int` rely on. For text parameters libpq reads up to the terminating NUL
    // and ignores the lengths.
    return Result(PQexecPrepared(conn_, statement, static_cast<int>(N), values.data(),
                                 lengths.data(), nullptr, 0));
  }

 private:
  void Setup() {
    if (PQstatus(conn_) != CONNECTION_OK) {
      throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") +
                               PQerrorMessage(conn_));
    }
    if (PQsetClientEncoding(conn_, "UTF8") != 0) {
      throw std::runtime_error("PostgreSQL: cannot use UTF-8 on this connection");
    }
    for (const Prepared& statement : kStatements) {
      // Preparing also checks the SQL against the tables, so a missing table or column fails here
      // with the statement's name instead of during a request.
      Result prepared(PQprepare(conn_, statement.name, statement.sql, 0, nullptr));
      if (!prepared.ok()) {
        throw std::runtime_error(std::string("PostgreSQL cannot prepare ") + statement.name + ": " +
                                 prepared.error());
      }
    }
  }

  PGconn* conn_;
};

// Borrows one connection for a scope. The constructor blocks until one is idle and the destructor
// returns it, on early returns and exceptions too. Don't open a second lease while holding one:
// with a pool of one, the thread would wait for itself. `healthy()` comes before the first
// statement of an operation.
class PostgresStorage::Lease {
 public:
  explicit Lease(PostgresStorage& owner) : owner_(owner), connection_(owner.Take()) {}
  ~Lease() { owner_.Return(std::move(connection_)); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection* operator->() { return connection_.get(); }
  bool healthy() { return connection_->Healthy(); }

 private:
  PostgresStorage& owner_;
  std::unique_ptr<Connection> connection_;
};

PostgresStorage::PostgresStorage(const std::string& conninfo, int pool_size) {
  // The tables must exist before statements that name them can be prepared.
  {
    PGconn* setup = PQconnectdb(conninfo.c_str());
    if (!setup || PQstatus(setup) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before `PQfinish` frees it.
      const std::string reason = setup ? PQerrorMessage(setup) : "out of memory";
      PQfinish(setup);
      throw std::runtime_error("cannot connect to PostgreSQL: " + reason);
    }
    PGresult* last = nullptr;
    bool ok = PQsendQuery(setup, SchemaSql().c_str()) == 1;
    // Covers a failed send, where no result follows to carry an error. A failing statement
    // overwrites it below.
    std::string reason = PQerrorMessage(setup);
    // The string holds several statements and each gives its own result, so the loop reads until
    // null. One failure keeps `ok` false whatever else arrives.
    while (PGresult* result = PQgetResult(setup)) {
      const ExecStatusType status = PQresultStatus(result);
      if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        ok = false;
        reason = PQresultErrorMessage(result);
      }
      PQclear(last);
      last = result;
    }
    PQclear(last);
    PQfinish(setup);
    if (!ok) throw std::runtime_error("PostgreSQL: cannot prepare the tables: " + reason);
  }
  // `pool_size` must be at least 1, or the lease below would wait forever.
  for (int i = 0; i < pool_size; ++i) idle_.push_back(std::make_unique<Connection>(conninfo));
  Lease lease(*this);
  // Each instance offers a new key, but the insert does nothing when one is stored. Reading the
  // row back gives all instances on this database the same key, whichever started first.
  const std::string fresh_key = RandomKey();
  if (!lease->Run<1>("insert_log_key", {&fresh_key}).ok()) {
    throw std::runtime_error("PostgreSQL: cannot store the access log key");
  }
  Result key = lease->Run<0>("log_key", {});
  if (!key.ok() || key.rows() != 1) throw std::runtime_error("PostgreSQL: no access log key");
  log_key_ = key.Text(0, 0);
}

// Defined here because destroying the idle list needs the complete `Connection`, which the header
// only declares.
PostgresStorage::~PostgresStorage() = default;

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Take() {
  std::unique_lock lock(mutex_);
  // The predicate is checked again after each wakeup, so a spurious one, or a connection already
  // taken by another thread, just waits on. There is no timeout.
  available_.wait(lock, [&] { return !idle_.empty(); });
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return connection;
}

void PostgresStorage::Return(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  // One connection came back, so one waiter is woken, after the lock is released so that it need
  // not block on the mutex at once.
  available_.notify_one();
}

// [SECTION] Operations.
namespace {

// Expects the device key in column 0 and the count in column 1, the order that both select_account
// and lock_account use.
CountResult ClassifyAccount(const Result& row, const std::string& device_key) {
  if (!row.ok()) return {};
  if (row.rows() == 0) return {.outcome = Outcome::kUnknownUser};
  if (row.Text(0, 0) != device_key) return {.outcome = Outcome::kWrongDevice};
  return {.outcome = Outcome::kOk, .uses = static_cast<int>(row.Int(0, 1))};
}

}  // namespace

CountResult PostgresStorage::Login(const std::string& name, const std::string& device_key,
                                   bool may_register, int initial_uses, std::int64_t now) {
  Lease db(*this);
  if (!db.healthy()) return {};
  {
    // A known name is settled by this one read, without a write. `may_register` and `initial_uses`
    // matter only when there is no row.
    const Result row = db->Run<1>("select_account", {&name});
    if (!row.ok()) return {};
    if (row.rows() == 1) return ClassifyAccount(row, device_key);
  }
  if (!may_register) return {.outcome = Outcome::kRegistrationClosed};
  const std::string uses = std::to_string(initial_uses);
  const std::string created = std::to_string(now);
  const Result insert = db->Run<4>("insert_account", {&name, &device_key, &uses, &created});
  if (!insert.ok()) return {};
  // Another login may have taken the name between the two statements: read who holds it.
  CountResult result = ClassifyAccount(db->Run<1>("select_account", {&name}), device_key);
  // True just for the call whose insert made the row. If two devices race for a new name, the
  // loser's insert affects 0 rows and the read above gives it kWrongDevice; with the same key it
  // gets kOk, not registered.
  result.registered = insert.affected() == 1;
  return result;
}

CountResult PostgresStorage::UseOne(const std::string& name, const std::string& device_key) {
  Lease db(*this);
  if (!db.healthy()) return {};
  {
    // Check and decrement are one UPDATE. With one use left and two calls at once, the second
    // waits for the row lock, sees the count at 0 and matches no row.
    const Result use = db->Run<2>("use_one", {&name, &device_key});
    if (!use.ok()) return {};
    if (use.rows() == 1) return {.outcome = Outcome::kOk, .uses = static_cast<int>(use.Int(0, 0))};
  }
  CountResult result = ClassifyAccount(db->Run<1>("select_account", {&name}), device_key);
  // No row was updated, which could mean an unknown name, another device or an empty count. The
  // name and key have just proved right, so the count is what remains.
  if (result.outcome == Outcome::kOk) result = {.outcome = Outcome::kNoUsesLeft};
  return result;
}

Outcome PostgresStorage::StoreSave(const std::string& name, const std::string& device_key,
                                   const std::string& text, std::int64_t now) {
  Lease db(*this);
  if (!db.healthy()) return Outcome::kStorageError;
  if (!db->Exec("BEGIN").ok()) return Outcome::kStorageError;
  // Every way out but the commit rolls back, so the connection goes back to the pool clean.
  bool committed = false;
  // Declared after `db`, so it is destroyed first: the ROLLBACK runs while the lease still holds
  // the connection.
  struct RollbackUnlessCommitted {
    Lease& db;
    bool& committed;
    ~RollbackUnlessCommitted() {
      if (!committed) db->Exec("ROLLBACK");
    }
  } guard{db, committed};
  // The lock is a statement of its own, ahead of the insert. At PostgreSQL's default isolation
  // level each statement sees what was committed before it began, so after waiting here the
  // insert's MAX(version) includes the other upload.
  const CountResult account = ClassifyAccount(db->Run<1>("lock_account", {&name}), device_key);
  if (account.outcome != Outcome::kOk) return account.outcome;
  const std::string saved_at = std::to_string(now);
  const std::string kept = std::to_string(kKeptVersions);
  // With 3 versions kept and 4 the highest stored, this inserts 5 and deletes versions up to 5 - 3
  // = 2, leaving 3, 4 and 5.
  const Result added = db->Run<4>("add_version", {&name, &text, &saved_at, &kept});
  // Must return before the COMMIT: in a failed transaction PostgreSQL answers COMMIT with a
  // rollback that still counts as a successful command.
  if (!added.ok() || added.rows() != 1) return Outcome::kStorageError;
  committed = db->Exec("COMMIT").ok();
  return committed ? Outcome::kOk : Outcome::kStorageError;
}

namespace {

// A save read by read_save or read_version: the account's key, then the text or NULL.
SaveResult ReadOneSave(const Result& read, const std::string& device_key, Outcome missing) {
  if (!read.ok()) return {};
  if (read.rows() == 0) return {.outcome = Outcome::kUnknownUser};
  if (read.Text(0, 0) != device_key) return {.outcome = Outcome::kWrongDevice};
  // The LEFT JOIN keeps the account's row when no save matches, so NULL text means the save is
  // missing, not the user. The key is compared first, so another device learns nothing about which
  // saves exist.
  if (read.IsNull(0, 1)) return {.outcome = missing};
  return {.outcome = Outcome::kOk, .text = read.Text(0, 1)};
}

}  // namespace

SaveResult PostgresStorage::ReadSave(const std::string& name, const std::string& device_key) {
  Lease db(*this);
  if (!db.healthy()) return {};
  return ReadOneSave(db->Run<1>("read_save", {&name}), device_key, Outcome::kNoSave);
}

SaveResult PostgresStorage::ReadVersion(const std::string& name, const std::string& device_key,
                                        std::int64_t number) {
  Lease db(*this);
  if (!db.healthy()) return {};
  const std::string version = std::to_string(number);
  return ReadOneSave(db->Run<2>("read_version", {&name, &version}), device_key,
                     Outcome::kNoVersion);
}

VersionsResult PostgresStorage::ListVersions(const std::string& name,
                                             const std::string& device_key) {
  Lease db(*this);
  if (!db.healthy()) return {};
  const Result list = db->Run<1>("list_versions", {&name});
  if (!list.ok()) return {};
  if (list.rows() == 0) return {.outcome = Outcome::kUnknownUser};
  // The join repeats the account's key on each row, so row 0 is enough.
  if (list.Text(0, 0) != device_key) return {.outcome = Outcome::kWrongDevice};
  VersionsResult result{.outcome = Outcome::kOk};
  for (int row = 0; row < list.rows(); ++row) {
    if (list.IsNull(row, 1)) continue;  // the account, without uploads
    result.versions.push_back(
        {.number = list.Int(row, 1), .saved_at = list.Int(row, 2), .bytes = list.Int(row, 3)});
  }
  return result;
}

CountResult PostgresStorage::Grant(const std::string& name, std::int64_t delta) {
  Lease db(*this);
  if (!db.healthy()) return {};
  const std::string amount = std::to_string(delta);
  // The SQL adds in bigint and clamps to 0..2147483647, so the result fits an int. A negative
  // delta takes uses away: 3 uses with -5 gives 0.
  const Result grant = db->Run<2>("grant", {&name, &amount});
  if (!grant.ok()) return {};
  if (grant.rows() == 0) return {.outcome = Outcome::kUnknownUser};
  return {.outcome = Outcome::kOk, .uses = static_cast<int>(grant.Int(0, 0))};
}

Outcome PostgresStorage::Bind(const std::string& name, const std::string& device_key,
                              std::int64_t now, bool& created) {
  Lease db(*this);
  if (!db.healthy()) return Outcome::kStorageError;
  const std::string created_at = std::to_string(now);
  const Result bind = db->Run<3>("bind", {&name, &device_key, &created_at});
  if (!bind.ok() || bind.rows() != 1) return Outcome::kStorageError;
  // `xmax = 0` holds for a freshly inserted row and not for one that the conflict branch updated.
  // An existing account gets just the new key and keeps its uses and creation time; a new one
  // starts with 0 uses. `created` is left untouched on failure.
  created = bind.Text(0, 0) == "t";
  return Outcome::kOk;
}

std::vector<AccountInfo> PostgresStorage::List(const std::optional<std::string>& name) {
  Lease db(*this);
  // The return type has no outcome to carry a failure, so errors are thrown; an empty list means
  // that no account matched.
  if (!db.healthy()) throw std::runtime_error("PostgreSQL: connection lost");
  // A null filter becomes SQL NULL, and `$1::text IS NULL` then lets every account through.
  const std::string* filter = name ? &*name : nullptr;
  const Result list = db->Run<1>("list", {filter});
  if (!list.ok()) throw std::runtime_error("PostgreSQL: " + list.error());
  std::vector<AccountInfo> accounts;
  accounts.reserve(static_cast<std::size_t>(list.rows()));
  for (int row = 0; row < list.rows(); ++row) {
    // An account without uploads has NULL in the joined columns: -1 bytes marks it, which no
    // stored text can have, and its save time is 0.
    accounts.push_back({.name = list.Text(row, 0),
                        .uses = static_cast<int>(list.Int(row, 1)),
                        .save_bytes = list.IsNull(row, 3) ? -1 : list.Int(row, 3),
                        .created_at = list.Int(row, 2),
                        .saved_at = list.IsNull(row, 4) ? 0 : list.Int(row, 4)});
  }
  return accounts;
}

}  // namespace idleship::server
