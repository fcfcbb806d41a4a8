/*
 * Implements the store on PostgreSQL through libpq. Each operation borrows a pooled connection
 * through Guard and runs its statements there; a failed statement becomes a StoreError. Work that
 * must succeed or fail as a whole runs in a Transaction inside the Guard callback, so it has ended
 * before the connection is given back. Rules under concurrency, such as one token per account or
 * no balance below zero, are kept by the SQL and not by locks in the process.
 */
#include "backend/pg_store.hpp"

#include <libpq-fe.h>

#include <array>
#include <string_view>

#include "backend/connection_pool.hpp"
#include "backend/migrations.hpp"

namespace backend {
namespace {

// Any number that keeps concurrent migrations of several processes apart.
constexpr long long kMigrationLock = 0x1d10a1adde5;

// Sole owner of a libpq result. Moving empties the source so that the result is cleared once;
// PQclear accepts the null left behind.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int Rows() const { return PQntuples(r_); }
  bool Null(int row, int col) const { return PQgetisnull(r_, row, col); }
  std::string Text(int row, int col) const { return PQgetvalue(r_, row, col); }
  // The column must not be NULL: libpq returns an empty string for it, on which stoll throws.
  int64_t Int(int row, int col) const { return std::stoll(PQgetvalue(r_, row, col)); }
  long long Affected() const {
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::stoll(n) : 0;
  }

 private:
  PGresult* r_;
};

class Conn {
 public:
  explicit Conn(const std::string& url) : c_(PQconnectdb(url.c_str())) {
    if (!c_ || PQstatus(c_) != CONNECTION_OK) {
      // Copied before PQfinish frees the message along with the connection.
      std::string why = c_ ? PQerrorMessage(c_) : "out of memory";
      PQfinish(c_);
      c_ = nullptr;
      throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    // Otherwise the server sends a notice when CREATE TABLE IF NOT EXISTS finds its table, and
    // libpq prints notices to standard error by default.
    Exec("SET client_min_messages = warning");
  }
  ~Conn() { PQfinish(c_); }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;

  bool Ok() const { return PQstatus(c_) == CONNECTION_OK; }

  Result Exec(std::string_view sql) { return Check(PQexec(c_, std::string(sql).c_str())); }

  // A parameterised statement, prepared once per connection under `name`. Parameters go as text.
  template <size_t N>
  Result Run(const char* name, const char* sql, const std::array<std::string, N>& params) {
    // Names are compared and kept as pointers, so `name` must be a string literal tied to one
    // statement and one call site.
    bool known = false;
    for (const char* p : prepared_)
      if (p == name) known = true;
    if (!known) {
      // A failed prepare throws before the name is remembered, so the next call tries again. Casts
      // in the SQL, such as $2::bigint, give the server the parameter types.
      Check(PQprepare(c_, name, sql, static_cast<int>(N), nullptr));
      prepared_.push_back(name);
    }
    std::array<const char*, N> values{};
    for (size_t i = 0; i < N; ++i) values[i] = params[i].c_str();
    return Check(
        PQexecPrepared(c_, name, static_cast<int>(N), N ? values.data() : nullptr, nullptr, nullptr, 0));
  }

 private:
  Result Check(PGresult* r) {
    // Owned at once, so the throw below also frees it. A null result reads as a fatal error and
    // takes its text from the connection.
    Result res(r);
    auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      // The primary message only: the detail lines may quote row values (a device id).
      const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
      std::string why = primary ? primary : PQerrorMessage(c_);
      throw StoreError("PostgreSQL: " + why);
    }
    return res;
  }

  PGconn* c_;
  std::vector<const char*> prepared_;
};

// Rolls back on destruction unless Commit succeeded, so an early return or an exception undoes the
// work. A rollback error is swallowed because a destructor must not throw, least of all during
// unwinding.
class Transaction {
 public:
  explicit Transaction(Conn& c) : c_(c) { c_.Exec("BEGIN"); }
  ~Transaction() {
    if (!done_ && c_.Ok()) {
      try {
        c_.Exec("ROLLBACK");
      } catch (...) {
      }
    }
  }
  void Commit() {
    c_.Exec("COMMIT");
    done_ = true;
  }

 private:
  Conn& c_;
  bool done_ = false;
};

std::string Str(int64_t v) {
  return std::to_string(v);
}

class PostgresStore final : public Store {
 public:
  PostgresStore(const std::string& url, int connections)
      : pool_(connections, [url] { return std::make_unique<Conn>(url); }) {
    auto c = pool_.Borrow();  // connects once now, so a bad address fails at start
  }

 private:
  // Runs `f` on a borrowed connection; a connection that failed is not given out again.
  template <typename F>
  auto Guard(F&& f) {
    auto c = pool_.Borrow();
    try {
      return f(*c);
    } catch (...) {
      // An SQL error leaves the link up and the connection usable; only a lost link retires it.
      if (!c->Ok()) c.MarkBroken();
      throw;
    }
  }

 public:
  std::string Kind() const override { return "postgresql"; }

  int SchemaVersion() override {
    return Guard([&](Conn& c) { return ReadVersion(c); });
  }

  // All steps and the version share one transaction: PostgreSQL can roll back table changes, so a
  // failing step leaves the schema as it was. A negative target means the latest version; a target
  // at or below the current one runs no step.
  void Migrate(int target) override {
    if (target < 0) target = LatestSchemaVersion();
    Guard([&](Conn& c) {
      Transaction tx(c);
      // Taken before the version is read and held until the transaction ends, so a second process
      // waits and then finds the steps already done.
      c.Exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
      c.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      int current = ReadVersion(c);
      if (current > LatestSchemaVersion())
        throw StoreError("the database has schema version " + std::to_string(current) +
                         ", newer than this program knows (" + std::to_string(LatestSchemaVersion()) + ")");
      for (const Migration& m : Migrations()) {
        // With version 1 and target 3, steps 2 and 3 run. The list must ascend, since `current`
        // rises with each step and a lower one after it would be skipped.
        if (m.version <= current || m.version > target) continue;
        for (std::string_view sql : m.postgresql) c.Exec(sql);
        current = m.version;
      }
      c.Exec("DELETE FROM schema_version");
      c.Run<1>("set_version", "INSERT INTO schema_version (version) VALUES ($1::integer)", {Str(current)});
      tx.Commit();
      return 0;
    });
  }

  // Two first logins of one device may both miss in the first Find; the insert then does nothing
  // for the loser, and the second Find reads the winner's row.
  Account EnsureAccount(std::string_view udid, int64_t nowMs, int32_t day) override {
    return Guard([&](Conn& c) {
      Account a;
      if (Find(c, udid, day, a)) return a;
      c.Run<2>("create_account",
               "INSERT INTO accounts (device_udid, created_ms) VALUES ($1, $2::bigint) "
               "ON CONFLICT (device_udid) DO NOTHING",
               {std::string(udid), Str(nowMs)});
      if (!Find(c, udid, day, a)) throw StoreError("the account was not stored");
      return a;
    });
  }

  // Test and write are one UPDATE, so of several concurrent callers one gets true. An unknown
  // player also gives false.
  bool SetTokenHashIfUnset(int32_t playerId, std::string_view hash) override {
    return Guard([&](Conn& c) {
      return c.Run<2>("set_token",
                      "UPDATE accounts SET token_hash = $1 WHERE id = $2::integer AND token_hash IS NULL",
                      {std::string(hash), Str(playerId)})
                 .Affected() == 1;
    });
  }

  // Returns before Commit roll back. With 300 fen and an amount of -500 the ledger row is
  // inserted, the update matches nothing because -200 is below 0, and the rollback removes the
  // row, so the same ref can be used later. A ref already stored gives Replayed without comparing
  // amounts.
  LedgerResult ApplyLedgerEntry(int32_t playerId, int64_t amountFen, std::string_view reason,
                                std::string_view ref, int64_t nowMs) override {
    return Guard([&](Conn& c) {
      Transaction tx(c);
      // The account row is locked first, so concurrent entries of one player queue up here.
      if (c.Run<1>("lock_account", "SELECT 1 FROM accounts WHERE id = $1::integer FOR UPDATE",
                   {Str(playerId)})
              .Rows() == 0)
        return LedgerResult::NoAccount;
      if (c.Run<5>("add_ledger",
                   "INSERT INTO ledger (account_id, amount_fen, reason, ref, created_ms) "
                   "VALUES ($1::integer, $2::bigint, $3, $4, $5::bigint) ON CONFLICT (account_id, ref) DO "
                   "NOTHING",
                   {Str(playerId), Str(amountFen), std::string(reason), std::string(ref), Str(nowMs)})
              .Affected() == 0)
        return LedgerResult::Replayed;
      if (c.Run<2>("apply_balance",
                   "UPDATE accounts SET balance_fen = balance_fen + $1::bigint "
                   "WHERE id = $2::integer AND balance_fen + $1::bigint >= 0",
                   {Str(amountFen), Str(playerId)})
              .Affected() == 0)
        return LedgerResult::Insufficient;
      tx.Commit();
      return LedgerResult::Applied;
    });
  }

  // An unknown player reads as 0, like an empty account.
  int64_t BalanceFen(int32_t playerId) override {
    return Guard([&](Conn& c) -> int64_t {
      auto r =
          c.Run<1>("balance", "SELECT balance_fen FROM accounts WHERE id = $1::integer", {Str(playerId)});
      return r.Rows() ? r.Int(0, 0) : 0;
    });
  }

  void Ping() override {
    Guard([&](Conn& c) {
      c.Exec("SELECT 1");
      return 0;
    });
  }

 private:
  static int ReadVersion(Conn& c) {
    // Reading a missing table would fail and abort the transaction Migrate is in; no table counts
    // as version 0.
    if (c.Exec("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'schema_version'")
            .Rows() == 0)
      return 0;
    auto r = c.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return static_cast<int>(r.Int(0, 0));
  }

  static bool Find(Conn& c, std::string_view udid, int32_t day, Account& a) {
    // The day is in the join condition and not in WHERE, so an account with no turns that day
    // still gives a row, with 0 used.
    auto r =
        c.Run<2>("find_account",
                 "SELECT a.id, a.token_hash, a.balance_fen, a.max_passed_id, COALESCE(w.used, 0) "
                 "FROM accounts a LEFT JOIN wheel_turns w ON w.account_id = a.id AND w.day = $2::integer "
                 "WHERE a.device_udid = $1",
                 {std::string(udid), Str(day)});
    if (r.Rows() == 0) return false;
    a.playerId = static_cast<int32_t>(r.Int(0, 0));
    a.tokenHash = r.Null(0, 1) ? std::string() : r.Text(0, 1);
    a.balanceFen = r.Int(0, 2);
    a.maxPassedId = static_cast<int32_t>(r.Int(0, 3));
    a.wheelTurnsUsed = static_cast<int32_t>(r.Int(0, 4));
    return true;
  }

  ConnectionPool<Conn> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections) {
  return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace backend
