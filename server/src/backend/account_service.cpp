/*
 * Login and Authorize both fetch or create the account first, then compare the token with the
 * stored hash. Login can also issue a token; Authorize turns a missing or unset one into a
 * refusal.
 */
#include "backend/account_service.hpp"

#include "backend/device_token.hpp"

namespace backend {

Account AccountService::Ensure(std::string_view udid) {
  int64_t now = clock_.NowMs();
  // One clock reading gives both values, so time and day cannot straddle midnight.
  return store_.EnsureAccount(udid, now, ServerDay(now));
}

LoginResult AccountService::Login(std::string_view udid, std::string_view token) {
  LoginResult r;
  r.account = Ensure(udid);
  if (r.account.tokenHash.empty()) {
    // No token yet: this login issues one, unless a concurrent login stored its own first.
    std::string fresh = NewDeviceToken();
    std::string hash = HashDeviceToken(fresh);
    if (store_.SetTokenHashIfUnset(r.account.playerId, hash)) {
      r.account.tokenHash = hash;
      r.issuedToken = std::move(fresh);
      r.authenticated = true;
    }
    // A lost race ends here with outcome Ok, authenticated false and no token.
    return r;
  }
  // The outcome stays Ok here, so callers must read `authenticated` as well.
  if (token.empty()) return r;
  if (!TokenMatches(token, r.account.tokenHash)) {
    r.outcome = LoginResult::Outcome::WrongToken;
    return r;
  }
  r.authenticated = true;
  return r;
}

AuthResult AccountService::Authorize(std::string_view udid, std::string_view token) {
  AuthResult r;
  r.account = Ensure(udid);
  if (token.empty() || r.account.tokenHash.empty()) {
    r.outcome = AuthOutcome::MissingToken;
  } else if (!TokenMatches(token, r.account.tokenHash)) {
    r.outcome = AuthOutcome::WrongToken;
  } else {
    r.outcome = AuthOutcome::Ok;
  }
  return r;
}

}  // namespace backend
