// Templates: the JSON layouts under UI/ that build the screens, windows and pooled cells. The input is
// one template; it may include the shipped grid cell and toast templates, copied beside it. Every class
// of the game is registered, so components read their keys as they do in the game.
#include <string>

#include "ads/ads_classes.hpp"
#include "config/config_classes.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/node.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/ui_classes.hpp"
#include "exam/exam_classes.hpp"
#include "flow/flow_classes.hpp"
#include "fuzz_support.hpp"
#include "player/player_classes.hpp"
#include "player/rank_classes.hpp"
#include "puzzle/puzzle_classes.hpp"
#include "redpacket/redpacket_classes.hpp"
#include "tables/tables_classes.hpp"
#include "util/util_classes.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_classes.hpp"

namespace {

struct Fixture {
  fuzz::ResourceRoot root;
  Fixture() {
    fuzz::QuietLog();
    auto& registry = engine::ClassRegistry::Get();
    engine::RegisterEngineRenderClasses(registry);
    engine::RegisterEngineUiClasses(registry);
    engine::RegisterEngineAudioClasses(registry);
    RegisterUtilClasses(registry);
    RegisterPlayerClasses(registry);
    RegisterRankPlayerClasses(registry);
    RegisterPuzzleClasses(registry);
    RegisterUiClasses(registry);
    RegisterShopClasses(registry);
    RegisterRankUiClasses(registry);
    RegisterTablesClasses(registry);
    RegisterConfigClasses(registry);
    RegisterAdsClasses(registry);
    RegisterExamClasses(registry);
    RegisterFlowClasses(registry);
    korvex::RegisterRedPacketClasses(registry);
    for (const char* name : {"UI/Grid.json", "UI/Toast.json"})
      root.Write(name, fuzz::ReadFile(std::string(IDIOM_FUZZ_DIR "/corpus/fuzz_template/") + (name + 3)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  fixture.root.Write("UI/Fuzz.json", fuzz::AsText(data, size));
  engine::TemplateLoader::ClearCache();
  std::string error;
  std::unique_ptr<engine::Node> tree = engine::TemplateLoader::Instantiate("UI/Fuzz", &error);
  fuzz::Require(tree != nullptr || !error.empty(), "a template that builds nothing says why");
  return 0;
}
