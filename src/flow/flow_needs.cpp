#include "flow/flow_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledFlow final : public FlowNeeds {
 public:
  void ShowBubble() override { Fault("ShowBubble"); }
  void ShowNative(engine::Node*, const std::string& placement) override { Fault("ShowNative " + placement); }
  void HideNative() override { Fault("HideNative"); }
  void CPADCount() override { Fault("CPADCount"); }
  void SetRedPos(engine::Node*) override { Fault("SetRedPos"); }
  void StartMarquee() override { Fault("StartMarquee"); }
  void StopMarquee() override { Fault("StopMarquee"); }
  void ExamInit(engine::Node*) override { Fault("ExamInit"); }
  void ExamShow(engine::Node*) override { Fault("ExamShow"); }
  // -1 is also the real answer past the top rank, so here the log line alone tells the two cases
  // apart.
  int GetDiffer(int) override {
    Fault("GetDiffer");
    return -1;
  }
  engine::Node* GetEffect(const std::string& name) override {
    Fault("GetEffect " + name);
    return nullptr;
  }

 private:
  static void Fault(const std::string& call) {
    engine::Log::Error("[Flow] the game is not assembled: " + call);
  }
};

}  // namespace

FlowNeeds& FlowNeeds::Get() {
  // Static, so the returned reference stays valid after Get() returns.
  static UnassembledFlow unassembled;
  FlowNeeds* provided = Service<FlowNeeds>::Find();
  return provided ? *provided : unassembled;
}
