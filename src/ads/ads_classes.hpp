#pragma once
// Registers the ads' components with the class registry (module "ads"): the managers, the bubble and
// its window, and the ad sources by their adapter names ("LocalAdAdapter"), which is how the
// configuration's adID finds them.
namespace engine {
class ClassRegistry;
}

void RegisterAdsClasses(engine::ClassRegistry& registry);
