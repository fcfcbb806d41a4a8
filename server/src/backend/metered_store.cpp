/*
 * Wraps a store so that the duration and outcome of its operations reach the metrics. Each
 * database call goes through one timing helper, which runs the inner call, records it once as good
 * or failed, and hands the result or the exception on unchanged. The wrapper owns the inner store
 * but only refers to the metrics, which must outlive it.
 */
#include "backend/metered_store.hpp"

#include <chrono>

namespace backend {
namespace {

class MeteredStore final : public Store {
 public:
  MeteredStore(std::unique_ptr<Store> inner, Metrics& metrics)
      : inner_(std::move(inner)), metrics_(metrics) {}

 private:
  // `f` must return a value, as a void result could not be stored here; Migrate and Ping return a
  // dummy 0 for that reason.
  template <typename F>
  auto Timed(DbOp op, F&& f) {
    auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    try {
      auto result = f();
      metrics_.CountDb(op, seconds(), false);
      return result;
    } catch (...) {
      metrics_.CountDb(op, seconds(), true);
      throw;
    }
  }

 public:
  std::string Kind() const override { return inner_->Kind(); }
  // Counted under Migrate, since DbOp has no entry for reading the version.
  int SchemaVersion() override {
    return Timed(DbOp::Migrate, [&] { return inner_->SchemaVersion(); });
  }
  void Migrate(int target) override {
    Timed(DbOp::Migrate, [&] {
      inner_->Migrate(target);
      return 0;
    });
  }
  Account EnsureAccount(std::string_view udid, int64_t nowMs, int32_t day) override {
    return Timed(DbOp::EnsureAccount, [&] { return inner_->EnsureAccount(udid, nowMs, day); });
  }
  bool SetTokenHashIfUnset(int32_t playerId, std::string_view hash) override {
    return Timed(DbOp::SetToken, [&] { return inner_->SetTokenHashIfUnset(playerId, hash); });
  }
  LedgerResult ApplyLedgerEntry(int32_t playerId, int64_t amountFen, std::string_view reason,
                                std::string_view ref, int64_t nowMs) override {
    return Timed(DbOp::Ledger,
                 [&] { return inner_->ApplyLedgerEntry(playerId, amountFen, reason, ref, nowMs); });
  }
  int64_t BalanceFen(int32_t playerId) override {
    return Timed(DbOp::Balance, [&] { return inner_->BalanceFen(playerId); });
  }
  void Ping() override {
    Timed(DbOp::Ping, [&] {
      inner_->Ping();
      return 0;
    });
  }

 private:
  std::unique_ptr<Store> inner_;
  Metrics& metrics_;
};

}  // namespace

std::unique_ptr<Store> MeterStore(std::unique_ptr<Store> inner, Metrics& metrics) {
  return std::make_unique<MeteredStore>(std::move(inner), metrics);
}

}  // namespace backend
