#pragma once
// The game's calls to the Android side of the product.
#include <string>

namespace KorvexGames::Utils {

class GamePlugin {
 public:
  // Asks for the app-rating prompt: WebViewPlugin.getInstance().ShowComment().
  static void showCommentPrompt();
  // The device's telephony id, or "" when it cannot be read (always so on the desktop); logged either way.
  static std::string GetIMEI();
};

}  // namespace KorvexGames::Utils
