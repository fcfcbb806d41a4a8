/*
 * Stores accounts, their balances and a ledger of money changes in one SQLite file. An operation
 * borrows a connection from the pool, takes a cached prepared statement from it, binds, steps and
 * reads the columns; SQLite failures surface as StoreError. Migrations and ledger entries run in a
 * write transaction that rolls back on an early return or an exception. Migrate has to come before
 * the account and ledger calls, since nothing else here creates tables.
 */
#include "backend/sqlite_store.hpp"

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "backend/connection_pool.hpp"
#include "backend/migrations.hpp"

namespace backend {
namespace {

// One connection with its statement cache. It is opened without SQLite's own mutex, so two threads
// must not use the same Db at once; each borrows its own from the pool.
class Db {
 public:
  explicit Db(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open usually still leaves a handle, which must be closed. The message is copied
    // first because it belongs to that handle.
    if (rc != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError("cannot open the SQLite store: " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it is repeated at each open.
    Exec("PRAGMA foreign_keys=ON");
  }
  ~Db() {
    // Statements go first: sqlite3_close refuses to close a connection that still has prepared
    // statements.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(std::string_view sql) {
    char* err = nullptr;
    // The copy supplies the terminating zero that sqlite3_exec needs and a string_view may lack.
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string why = err ? err : "unknown error";
      sqlite3_free(err);
      throw StoreError("SQLite: " + why);
    }
  }

  // A prepared statement kept for the connection's life, reset and with its parameters bound.
  class Stmt {
   public:
    Stmt(Db& db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~Stmt() {
      // The statement stays in the cache, so it is rewound for its next user; a read left
      // unfinished would also keep its snapshot open.
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
    Stmt& Bind(int i, int64_t v) {
      Check(sqlite3_bind_int64(s_, i, v));
      return *this;
    }
    Stmt& Bind(int i, std::string_view v) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
      // Parameters count from 1, result columns from 0.
      Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
      return *this;
    }
    // True while a row is there.
    bool Step() {
      int rc = sqlite3_step(s_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_.db_));
    }
    int64_t Int(int col) { return sqlite3_column_int64(s_, col); }
    // NULL reads as an empty string, which is how an account without a token gets an empty
    // tokenHash.
    std::string Text(int col) {
      auto p = sqlite3_column_text(s_, col);
      return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(s_, col)) : std::string();
    }

   private:
    void Check(int rc) {
      if (rc != SQLITE_OK) throw StoreError(std::string("SQLite bind: ") + sqlite3_errmsg(db_.db_));
    }
    Db& db_;
    sqlite3_stmt* s_;
  };

  // The cache compares addresses, not text, so pass string literals; a temporary buffer would
  // leave a dangling key. Two live Stmts from the same literal would share one cursor, so let the
  // first end before preparing it again.
  Stmt Prepare(const char* sql) {
    for (auto& [text, stmt] : cache_)
      if (text == sql) return Stmt(*this, stmt);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
    cache_.emplace_back(sql, stmt);
    return Stmt(*this, stmt);
  }
  // Counts the rows of the latest INSERT, UPDATE or DELETE on this connection, so read it before
  // the next write.
  int Changes() { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::vector<std::pair<const char*, sqlite3_stmt*>> cache_;
};

// Rolls back unless committed; the connection is dropped if even the rollback fails.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so what is read inside cannot be changed by
  // another writer before the commit.
  Transaction(Db& db, const char* begin = "BEGIN IMMEDIATE") : db_(db) { db_.Exec(begin); }
  ~Transaction() {
    if (!done_) {
      try {
        // Exceptions stop here because the destructor may run while another one is unwinding.
        db_.Exec("ROLLBACK");
      } catch (...) {
      }
    }
  }
  void Commit() {
    db_.Exec("COMMIT");
    // Set after COMMIT succeeds; if that throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  Db& db_;
  bool done_ = false;
};

class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& path, int connections)
      : pool_(connections, [path] { return std::make_unique<Db>(path); }) {
    auto db = pool_.Borrow();  // opens once now, so a bad path fails at start
  }

  std::string Kind() const override { return "sqlite"; }

  int SchemaVersion() override {
    auto db = pool_.Borrow();
    return ReadVersion(*db);
  }

  void Migrate(int target) override {
    if (target < 0) target = LatestSchemaVersion();
    auto db = pool_.Borrow();
    Transaction tx(*db);
    db->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Read under the write lock: a second process starting at the same time waits at BEGIN, then
    // sees the first one's version and skips its steps.
    int current = ReadVersion(*db);
    if (current > LatestSchemaVersion())
      throw StoreError("the database has schema version " + std::to_string(current) +
                       ", newer than this program knows (" + std::to_string(LatestSchemaVersion()) + ")");
    for (const Migration& m : Migrations()) {
      // With version 1 stored and target 3, steps 2 and 3 run; a target below the stored version
      // runs nothing. The list must ascend, since current moves up with each step.
      if (m.version <= current || m.version > target) continue;
      for (std::string_view sql : m.sqlite) db->Exec(sql);
      current = m.version;
    }
    db->Exec("DELETE FROM schema_version");
    db->Prepare("INSERT INTO schema_version (version) VALUES (?)").Bind(1, current).Step();
    tx.Commit();
  }

  Account EnsureAccount(std::string_view udid, int64_t nowMs, int32_t day) override {
    auto db = pool_.Borrow();
    Account a;
    if (Find(*db, udid, day, a)) return a;
    // Created when absent; a concurrent creator wins the unique constraint and both read its row.
    db->Prepare(
          "INSERT INTO accounts (device_udid, created_ms) VALUES (?, ?) ON CONFLICT (device_udid) DO NOTHING")
        .Bind(1, udid)
        .Bind(2, nowMs)
        .Step();
    if (!Find(*db, udid, day, a)) throw StoreError("the account was not stored");
    return a;
  }

  bool SetTokenHashIfUnset(int32_t playerId, std::string_view hash) override {
    auto db = pool_.Borrow();
    // Test and write are one statement, so of several concurrent callers one sees a changed row
    // and the others get false. An unknown player also gives false.
    db->Prepare("UPDATE accounts SET token_hash = ? WHERE id = ? AND token_hash IS NULL")
        .Bind(1, hash)
        .Bind(2, playerId)
        .Step();
    return db->Changes() == 1;
  }

  LedgerResult ApplyLedgerEntry(int32_t playerId, int64_t amountFen, std::string_view reason,
                                std::string_view ref, int64_t nowMs) override {
    auto db = pool_.Borrow();
    Transaction tx(*db);
    {
      // The inner block resets this SELECT before the writes follow.
      auto s = db->Prepare("SELECT 1 FROM accounts WHERE id = ?");
      s.Bind(1, playerId);
      if (!s.Step()) return LedgerResult::NoAccount;
    }
    db->Prepare(
          "INSERT INTO ledger (account_id, amount_fen, reason, ref, created_ms) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (account_id, ref) DO NOTHING")
        .Bind(1, playerId)
        .Bind(2, amountFen)
        .Bind(3, reason)
        .Bind(4, ref)
        .Bind(5, nowMs)
        .Step();
    // A known ref inserts no row, so a retry leaves the balance alone even if its amount differs.
    if (db->Changes() == 0) return LedgerResult::Replayed;
    // The balance is tested in the update itself: 500 fen with -700 would be -200, so no row
    // changes; with -500 it becomes 0 and passes.
    db->Prepare("UPDATE accounts SET balance_fen = balance_fen + ? WHERE id = ? AND balance_fen + ? >= 0")
        .Bind(1, amountFen)
        .Bind(2, playerId)
        .Bind(3, amountFen)
        .Step();
    if (db->Changes() == 0) return LedgerResult::Insufficient;  // the ledger row rolls back with it
    tx.Commit();
    return LedgerResult::Applied;
  }

  int64_t BalanceFen(int32_t playerId) override {
    auto db = pool_.Borrow();
    auto s = db->Prepare("SELECT balance_fen FROM accounts WHERE id = ?");
    s.Bind(1, playerId);
    return s.Step() ? s.Int(0) : 0;
  }

  void Ping() override {
    auto db = pool_.Borrow();
    db->Prepare("SELECT 1").Step();
  }

 private:
  static int ReadVersion(Db& db) {
    // The table is looked up first because preparing a query on a missing table fails. MAX over an
    // empty table gives NULL, which reads as 0.
    auto exists = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    if (!exists.Step()) return 0;
    auto s = db.Prepare("SELECT MAX(version) FROM schema_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
  }

  static bool Find(Db& db, std::string_view udid, int32_t day, Account& a) {
    // The day stands in the join condition, not in WHERE, so an account with no turns that day
    // still gives a row, with 0 used.
    auto s = db.Prepare(
        "SELECT a.id, a.token_hash, a.balance_fen, a.max_passed_id, COALESCE(w.used, 0) FROM accounts a "
        "LEFT JOIN wheel_turns w ON w.account_id = a.id AND w.day = ? WHERE a.device_udid = ?");
    s.Bind(1, day).Bind(2, udid);
    if (!s.Step()) return false;
    a.playerId = static_cast<int32_t>(s.Int(0));
    a.tokenHash = s.Text(1);
    a.balanceFen = s.Int(2);
    a.maxPassedId = static_cast<int32_t>(s.Int(3));
    a.wheelTurnsUsed = static_cast<int32_t>(s.Int(4));
    return true;
  }

  ConnectionPool<Db> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections) {
  return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace backend
