/*
 * Passes the events of one shown ad on to the game: each method logs the event, then calls the
 * matching callback if one is set. An empty listener is therefore valid and only logs. AdManager
 * may wrap the close and dismiss callbacks before a show, so these two events can also start a
 * preload.
 */
#include "ads/ad_show_listener.hpp"

#include "engine/core/log.hpp"
#include "util/text_format.hpp"

namespace KorvexGames::ad {

void AdShowListener::onAdClicked(const std::string& codeID) {
  engine::Log::Info(Format("AdShowListener onAdClicked {0} codeID:{1}", "onAdClicked", codeID));
  if (onAdClickedListener) onAdClickedListener(codeID);
}

void AdShowListener::onAdShow(const std::string& codeID) {
  engine::Log::Info(Format("AdShowListener onAdShow {0} codeID:{1}", "onAdShow", codeID));
  if (onAdShowListener) onAdShowListener(codeID);
}

void AdShowListener::onDissmiss(const std::string& codeID) {
  engine::Log::Info(Format("AdShowListener onDissmiss {0} codeID:{1}", "onDissmiss", codeID));
  if (onDissmissListener) onDissmissListener(codeID);
}

void AdShowListener::onError(const std::string& codeID, const std::string& message) {
  engine::Log::Info(Format("AdShowListener onError {0} codeID:{1}, message:{2}", "onError", codeID, message));
  if (onErrorListener) onErrorListener(codeID, message);
}

void AdShowListener::onComplete(const std::string& codeID) {
  engine::Log::Info(Format("AdShowListener onComplete {0} codeID:{1}", "onComplete", codeID));
  if (onCompleteListener) onCompleteListener(codeID);
}

// Separate from onDissmiss: neither calls the other, so a callback set for one event does not run
// for the other.
void AdShowListener::onClose(const std::string& codeID) {
  engine::Log::Info(Format("AdShowListener onClose {0} codeID:{1}", "onClose", codeID));
  if (onCloseListener) onCloseListener(codeID);
}

}  // namespace KorvexGames::ad
