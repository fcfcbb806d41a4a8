/*
 * Shows a candidate's text and passes its id to a stored action on a click; Awake and Init may
 * come in either order, since both bind the references through EnsureRefs.
 */
#include "exam/choice.hpp"

#include <optional>
#include <utility>

#include "engine/render/text.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"

void Choice::Awake() {
  EnsureRefs();
}

void Choice::EnsureRefs() {
  if (bound_ || !node()) return;
  bound_ = true;
  word = engine::RequireChild<engine::Text>(this, "word");
  Click = node()->GetComponent<engine::Button>();
  if (!Click) engine::ReportMissingReference(node(), ".", "Button");
}

void Choice::Init(std::function<void(int)> action) {
  EnsureRefs();
  call = std::move(action);
  if (Click && !connected_) {
    connected_ = true;
    // Reads call and id at the time of the click, so a second Init needs no second listener.
    Click->onClick.AddListener([this] {
      if (call) call(id);
    });
  }
}

void Choice::OnFill(const std::string& text) {
  if (word) word->SetText(text);
}

void Choice::Rest() {
  if (word) word->SetText("");
}
