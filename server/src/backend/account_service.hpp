#pragma once
// Accounts by device: created at the first request of a device, the device token issued once at login,
// and the token check that money and wheel commands go through.
//
// The token rule. The game's device id travels in a header anyone can copy, so the cash of an account
// hangs on a secret the server hands out:
// - The first login of an account that has no token yet issues one; the reply carries it as `token` and
//   the store keeps only its hash. When several first logins race, exactly one of them stores its token
//   and returns it; the others return none (the client keeps the one it got).
// - A login that sends the right token in "devicetoken" is authenticated and issues nothing new.
// - A login without a token for an account that has one is answered with the player id and the
//   non-money fields only: no token (it cannot be shown again: only its hash is kept), no balance, no
//   packet. A device that lost its token keeps its id and plays, but its money commands get 401 until an
//   operator clears the token.
// - A login that sends a wrong token for an account that has one gets 401, like a money command.
// - An account created by another command before its first login has no token; its first login issues one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/clock.hpp"
#include "backend/store.hpp"

namespace backend {

constexpr int kWheelTurnsPerDay = 5;

struct LoginResult {
  enum class Outcome { Ok, WrongToken } outcome = Outcome::Ok;
  Account account;
  bool authenticated = false;
  std::string issuedToken;  // set only in the reply that issued it
};

enum class AuthOutcome { Ok, MissingToken, WrongToken };
struct AuthResult {
  AuthOutcome outcome = AuthOutcome::MissingToken;
  Account account;
};

class AccountService {
 public:
  AccountService(Store& store, const Clock& clock) : store_(store), clock_(clock) {}

  // `deviceUdid` is already checked; `token` is the "devicetoken" header (empty when absent).
  LoginResult Login(std::string_view deviceUdid, std::string_view token);
  // The account of any other command, created when the device is new.
  Account Ensure(std::string_view deviceUdid);
  // The check of every money and wheel command: the account, only with the device's right token.
  AuthResult Authorize(std::string_view deviceUdid, std::string_view token);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace backend
