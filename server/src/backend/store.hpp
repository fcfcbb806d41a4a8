#pragma once
// The backend's storage: one interface, a SQLite and a PostgreSQL implementation behind the same tests.
// Every statement is parameterised; money is integer fen; every money change is one transaction.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace backend {

// A storage failure (connection lost, disk full, a schema newer than this program). Routes answer 503.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Account {
  int32_t playerId = 0;        // > 0 once stored
  std::string tokenHash;       // hex hash of the device token; empty until the first login issued one
  int64_t balanceFen = 0;      // the cash balance in fen, never negative
  int32_t maxPassedId = 0;     // the highest level passed, as the game server records it
  int32_t wheelTurnsUsed = 0;  // wheel turns spent on the day asked for
};

enum class LedgerResult { Applied, Replayed, Insufficient, NoAccount };

class Store {
 public:
  virtual ~Store() = default;
  virtual std::string Kind() const = 0;  // "sqlite" or "postgresql"

  // The schema version in the database (0 for an empty one).
  virtual int SchemaVersion() = 0;
  // Applies the migrations after the stored version up to `target` (all of them by default), in one
  // transaction; several processes may start at once. A database newer than this program is an error.
  virtual void Migrate(int target = -1) = 0;

  // The account of a device, created when it has none yet: every caller gets the same id, also when many
  // ask at once (the device id is unique in the table). `day` selects the wheel counter read back.
  virtual Account EnsureAccount(std::string_view deviceUdid, int64_t nowMs, int32_t day) = 0;
  // Stores the token hash while the account has none; true when this call stored it.
  virtual bool SetTokenHashIfUnset(int32_t playerId, std::string_view tokenHash) = 0;
  // One ledger entry and the balance change in one transaction. `ref` is unique per account: a repeated
  // ref changes nothing (Replayed). A debit beyond the balance is refused (Insufficient).
  virtual LedgerResult ApplyLedgerEntry(int32_t playerId, int64_t amountFen, std::string_view reason,
                                        std::string_view ref, int64_t nowMs) = 0;
  virtual int64_t BalanceFen(int32_t playerId) = 0;
  // A cheap round trip to the database, for the health check.
  virtual void Ping() = 0;
};

// The latest schema version this program knows.
int LatestSchemaVersion();

// Opens the store named by `url`: empty or "sqlite" for "<dataDir>/idiom-ladder-server.db",
// "sqlite:PATH" for another file, "postgresql://..." or "postgres://..." for PostgreSQL. `connections`
// bounds the connections kept open. Throws StoreError when it cannot open.
std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& dataDir, int connections);

// The URL with any password replaced by "***", for messages.
std::string RedactedUrl(const std::string& url);

}  // namespace backend
