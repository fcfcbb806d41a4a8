#pragma once
// What an adapter reports about one preload: success or an error, each logged, then its callback.
#include "ads/ad_show_listener.hpp"

namespace KorvexGames::ad {

class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;

  TTListenerParams1 onSuccessListener;
  TTListenerParams2 onErrorListener;

  virtual void onError(const std::string& codeID, const std::string& message);
  virtual void onSuccess(const std::string& codeID);
};

}  // namespace KorvexGames::ad
