#pragma once
// What an adapter reports about one shown ad. Each operation writes its log line, then calls its
// callback when one is set; the game grants rewards in the close callback.
#include <functional>
#include <string>

namespace KorvexGames::ad {

using TTListenerParams1 = std::function<void(const std::string& codeID)>;
using TTListenerParams2 = std::function<void(const std::string& codeID, const std::string& message)>;

class AdShowListener {
 public:
  virtual ~AdShowListener() = default;

  TTListenerParams1 onAdClickedListener;
  TTListenerParams1 onAdShowListener;
  TTListenerParams1 onDissmissListener;
  TTListenerParams2 onErrorListener;
  TTListenerParams1 onCompleteListener;
  TTListenerParams1 onCloseListener;

  virtual void onAdClicked(const std::string& codeID);
  virtual void onAdShow(const std::string& codeID);
  virtual void onDissmiss(const std::string& codeID);
  virtual void onError(const std::string& codeID, const std::string& message);
  virtual void onComplete(const std::string& codeID);
  virtual void onClose(const std::string& codeID);
};

}  // namespace KorvexGames::ad
