#pragma once
// The red-packet components by the names the templates give them.
namespace engine {
class ClassRegistry;
}

namespace korvex {
void RegisterRedPacketClasses(engine::ClassRegistry& registry);
}
