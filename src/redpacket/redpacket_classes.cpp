/*
 * Enters RedPacketManager in the engine's class registry under the group "redpacket" and its own
 * name.
 */
#include "redpacket/redpacket_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "redpacket/red_packet_manager.hpp"

namespace korvex {

void RegisterRedPacketClasses(engine::ClassRegistry& registry) {
  registry.Register<RedPacketManager>("redpacket", "RedPacketManager");
}

}  // namespace korvex
