#pragma once
// Replies of the game server by reply-class name: a fixed registry of the reply classes the game reads,
// and the one handler registered for each. A second handler for a name is refused ("重复key值").
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gameserver/gc_data.hpp"

namespace KXFramework {

class GCHandler {
 public:
  using Action = std::function<void(const GameNet::GCData&)>;

  void AddHandler(const std::string& key, Action handler);
  void RemoveHandler(const std::string& key);
  bool HasHandler(const std::string& key) const { return _messagesEventDic.contains(key); }
  // Runs the handler registered for the name, if any; false when there is none.
  bool Handler(const std::string& type, const GameNet::GCData& data) const;

  // A reply read into its class; null for a name the game has no class for, or a text that cannot be
  // read as that class (both logged by the caller).
  static std::unique_ptr<GameNet::GCData> Decode(const std::string& type, std::string_view text);
  static bool IsKnown(const std::string& type);

 private:
  std::map<std::string, Action> _messagesEventDic;
};

}  // namespace KXFramework
