/*
 * Logs each preload result, then forwards it to its callback if one is set; a listener without
 * callbacks, such as AdManager's preloads pass, therefore only logs.
 */
#include "ads/ad_load_listener.hpp"

#include "engine/core/log.hpp"
#include "util/text_format.hpp"

namespace KorvexGames::ad {

void AdLoadListener::onError(const std::string& codeID, const std::string& message) {
  engine::Log::Info(Format("AdLoadListener {0} codeID:{1}, message:{2}", "onError", codeID, message));
  if (onErrorListener) onErrorListener(codeID, message);
}

void AdLoadListener::onSuccess(const std::string& codeID) {
  engine::Log::Info(Format("AdLoadListener {0} codeID:{1}", "onSuccess", codeID));
  if (onSuccessListener) onSuccessListener(codeID);
}

}  // namespace KorvexGames::ad
