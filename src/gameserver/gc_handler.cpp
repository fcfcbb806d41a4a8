/*
 * Turns a reply's class name and text into a typed object and passes it to whoever registered for
 * that name. Decoding uses a static table shared by all handlers, while registrations belong to
 * each GCHandler, so a name can be decodable and still have no handler, or the reverse.
 */
#include "gameserver/gc_handler.hpp"

#include "engine/core/log.hpp"

namespace KXFramework {

namespace {

// Gives null when the text does not parse or its top level is not an object, such as "[]". The
// result is deleted through GCData, which relies on that base's virtual destructor.
template <class T>
std::unique_ptr<GameNet::GCData> Read(std::string_view text, const std::string& type) {
  auto record = std::make_unique<T>();
  auto parsed = engine::ParseJson(text, "game server reply " + type);
  if (!parsed || !parsed->is_object()) return nullptr;
  engine::FromJson(*parsed, *record, "game server reply " + type);
  return record;
}

using Reader = std::unique_ptr<GameNet::GCData> (*)(std::string_view, const std::string&);

// A reply class missing from this table is unknown to both IsKnown and Decode, so a new one needs
// its entry here.
const std::map<std::string, Reader, std::less<>>& Registry() {
  static const std::map<std::string, Reader, std::less<>> registry = {
      {std::string(GameNet::GCData_Rank::kName), &Read<GameNet::GCData_Rank>},
      {std::string(GameNet::GCData_Turntable_Trigger_v2::kName), &Read<GameNet::GCData_Turntable_Trigger_v2>},
  };
  return registry;
}

}  // namespace

void GCHandler::AddHandler(const std::string& key, Action handler) {
  // The first handler stays in place; replacing it takes a RemoveHandler first.
  if (_messagesEventDic.contains(key)) {
    engine::Log::Warning("重复key值");
    return;
  }
  _messagesEventDic.emplace(key, std::move(handler));
}

void GCHandler::RemoveHandler(const std::string& key) {
  _messagesEventDic.erase(key);
}

bool GCHandler::Handler(const std::string& type, const GameNet::GCData& data) const {
  auto it = _messagesEventDic.find(type);
  // An empty function counts as no handler, since calling it would throw.
  if (it == _messagesEventDic.end() || !it->second) return false;
  it->second(data);
  return true;
}

bool GCHandler::IsKnown(const std::string& type) {
  return Registry().contains(type);
}

std::unique_ptr<GameNet::GCData> GCHandler::Decode(const std::string& type, std::string_view text) {
  auto it = Registry().find(type);
  return it == Registry().end() ? nullptr : it->second(text, type);
}

}  // namespace KXFramework
