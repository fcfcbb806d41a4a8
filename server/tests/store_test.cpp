// The storage behind the backend, the same cases on SQLite and on PostgreSQL: the schema from empty and
// from the previous version, one account per device under concurrency, the token stored once, and the
// ledger (one transaction per change, a repeated reference credits nothing, no balance below zero).
#include "backend/store.hpp"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <set>
#include <thread>

#include "backend/device_token.hpp"
#include "support.hpp"

namespace server_test {
namespace {

using backend::Account;
using backend::LedgerResult;
using backend::Store;

class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The store's address for this test's own database; empty (after a FAIL or a skip) when there is none.
  std::string Url() {
    if (GetParam() == "sqlite") return "sqlite:" + (dir_.path() / "store.db").string();
    auto base = TestPgUrl();
    if (!base) return "";
    schema_.emplace(*base);
    return schema_->url();
  }
  std::unique_ptr<Store> Open(const std::string& url, int connections = 8) {
    return backend::OpenStore(url, dir_.str(), connections);
  }
  // Runs SQL outside the store, as an older program would have.
  void RawExec(const std::string& url, const std::string& sql) {
    if (GetParam() == "sqlite") {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
      char* err = nullptr;
      int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
      std::string why = err ? err : "";
      sqlite3_free(err);
      sqlite3_close(db);
      ASSERT_EQ(rc, SQLITE_OK) << why;
    } else {
      PGconn* c = PQconnectdb(url.c_str());
      PGresult* r = PQexec(c, sql.c_str());
      auto st = PQresultStatus(r);
      std::string why = PQresultErrorMessage(r);
      PQclear(r);
      PQfinish(c);
      ASSERT_EQ(st, PGRES_COMMAND_OK) << why;
    }
  }
  bool NeedsPg() { return GetParam() == "postgresql"; }

  TempDir dir_;
  std::optional<PgSchema> schema_;
};

#define STORE_URL_OR_RETURN(url)      \
  if (NeedsPg()) {                    \
    REQUIRE_PG_OR_RETURN(pg_present); \
    (void)pg_present;                 \
  }                                   \
  const std::string url = Url()

TEST_P(StoreTest, MigratesFromEmptyAndAgainIsANoOp) {
  STORE_URL_OR_RETURN(url);
  auto store = Open(url);
  EXPECT_EQ(store->SchemaVersion(), 0);
  store->Migrate();
  EXPECT_EQ(store->SchemaVersion(), backend::LatestSchemaVersion());
  Account a = store->EnsureAccount(MakeUdid(1), 1000, 7);
  store->Migrate();  // a second start changes nothing
  EXPECT_EQ(store->SchemaVersion(), backend::LatestSchemaVersion());
  EXPECT_EQ(store->EnsureAccount(MakeUdid(1), 2000, 7).playerId, a.playerId);
  EXPECT_GT(a.playerId, 0);
  EXPECT_TRUE(a.tokenHash.empty());
  EXPECT_EQ(a.balanceFen, 0);
  EXPECT_EQ(a.wheelTurnsUsed, 0);
}

TEST_P(StoreTest, MigratesAVersionOneDatabaseKeepingItsAccounts) {
  STORE_URL_OR_RETURN(url);
  {
    auto old = Open(url);
    old->Migrate(1);
    EXPECT_EQ(old->SchemaVersion(), 1);
  }
  // Rows the version-1 program wrote, with ids the new one must keep.
  RawExec(url, "INSERT INTO accounts (id, device_udid, created_ms) VALUES (41, '" + MakeUdid(41) + "', 5)");
  RawExec(url, "INSERT INTO accounts (id, device_udid, created_ms) VALUES (42, '" + MakeUdid(42) + "', 6)");
  auto store = Open(url);
  store->Migrate();
  EXPECT_EQ(store->SchemaVersion(), backend::LatestSchemaVersion());
  Account a = store->EnsureAccount(MakeUdid(42), 9, 1);
  EXPECT_EQ(a.playerId, 42);
  EXPECT_EQ(a.balanceFen, 0);
  EXPECT_TRUE(a.tokenHash.empty());
  EXPECT_EQ(store->ApplyLedgerEntry(41, 150, "test", "r1", 10), LedgerResult::Applied);
  EXPECT_EQ(store->BalanceFen(41), 150);
  // A new device after the migration gets a new id, not one of the kept ones.
  int32_t fresh = store->EnsureAccount(MakeUdid(43), 9, 1).playerId;
  EXPECT_NE(fresh, 41);
  EXPECT_NE(fresh, 42);
}

TEST_P(StoreTest, RefusesADatabaseNewerThanTheProgram) {
  STORE_URL_OR_RETURN(url);
  auto store = Open(url);
  store->Migrate();
  RawExec(url, "UPDATE schema_version SET version = 999");
  EXPECT_THROW(store->Migrate(), backend::StoreError);
}

TEST_P(StoreTest, ConcurrentCallersOfOneDeviceShareOneAccountAndOneToken) {
  STORE_URL_OR_RETURN(url);
  auto store = Open(url, 16);
  store->Migrate();
  constexpr int kCallers = 64;
  std::vector<int32_t> ids(kCallers);
  std::atomic<int> stored{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kCallers; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      Account a = store->EnsureAccount(MakeUdid(7), 1, 1);
      ids[i] = a.playerId;
      if (store->SetTokenHashIfUnset(a.playerId, backend::HashDeviceToken("token-" + std::to_string(i))))
        ++stored;
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 1u);
  EXPECT_GT(ids[0], 0);
  EXPECT_EQ(stored, 1) << "exactly one token is stored";
  EXPECT_FALSE(store->EnsureAccount(MakeUdid(7), 1, 1).tokenHash.empty());
}

TEST_P(StoreTest, LedgerEntriesAreAtomicIdempotentAndNeverOverdraw) {
  STORE_URL_OR_RETURN(url);
  auto store = Open(url, 16);
  store->Migrate();
  int32_t id = store->EnsureAccount(MakeUdid(9), 1, 1).playerId;
  EXPECT_EQ(store->ApplyLedgerEntry(id + 1000, 10, "grant", "x", 1), LedgerResult::NoAccount);

  // 64 credits at once, each pair sharing a reference: every reference credits once.
  constexpr int kWriters = 64;
  std::atomic<int> applied{0}, replayed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kWriters; ++i)
    threads.emplace_back([&, i] {
      auto r = store->ApplyLedgerEntry(id, 25, "grant", "packet-" + std::to_string(i / 2), 1);
      if (r == LedgerResult::Applied) ++applied;
      if (r == LedgerResult::Replayed) ++replayed;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(applied, kWriters / 2);
  EXPECT_EQ(replayed, kWriters / 2);
  EXPECT_EQ(store->BalanceFen(id), 25 * kWriters / 2);

  // Concurrent debits of 300 fen from 800: two pass, the rest are refused and leave no ledger row.
  std::vector<LedgerResult> results(8);
  threads.clear();
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      results[i] = store->ApplyLedgerEntry(id, -300, "withdraw", "order-" + std::to_string(i), 2);
    });
  for (auto& t : threads) t.join();
  int passed = 0, refusedAt = -1, passedAt = -1;
  for (int i = 0; i < 8; ++i) {
    if (results[i] == LedgerResult::Applied) ++passed, passedAt = i;
    if (results[i] == LedgerResult::Insufficient) refusedAt = i;
  }
  EXPECT_EQ(passed, 2);
  ASSERT_GE(refusedAt, 0);
  EXPECT_EQ(store->BalanceFen(id), 200);
  // A refused entry rolled back with its reference, so the reference is still free; an applied one replays.
  EXPECT_EQ(store->ApplyLedgerEntry(id, 100, "grant", "order-" + std::to_string(refusedAt), 3),
            LedgerResult::Applied);
  EXPECT_EQ(store->ApplyLedgerEntry(id, -300, "withdraw", "order-" + std::to_string(passedAt), 3),
            LedgerResult::Replayed);
  EXPECT_EQ(store->BalanceFen(id), 300);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(StoreOpen, RedactsPasswordsAndRefusesUnknownAddresses) {
  EXPECT_EQ(backend::RedactedUrl("postgresql://idiom:secret@db:5432/x"), "postgresql://idiom:***@db:5432/x");
  EXPECT_EQ(backend::RedactedUrl("postgresql://idiom@db/x"), "postgresql://idiom@db/x");
  TempDir dir;
  EXPECT_THROW(backend::OpenStore("mysql://x", dir.str(), 1), backend::StoreError);
  EXPECT_THROW(backend::OpenStore("sqlite:" + (dir.path() / "no/such/folder/x.db").string(), dir.str(), 1),
               backend::StoreError);
  EXPECT_THROW(backend::OpenStore("postgresql://nobody@127.0.0.1:1/x", dir.str(), 1), backend::StoreError);
}

}  // namespace
}  // namespace server_test
