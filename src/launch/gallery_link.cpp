#include "engine/ui/toggle.h"

namespace qx {

// Lets the widget gallery do without code: a click on its node, or on `trigger`, shows one node
// and hides another.
class GalleryLink : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override { QX_BIND(fields, _trigger, _show, _hide); }

 protected:
  void OnCreate() override {
    if (auto* toggle = node().Get<Toggle>()) {
      toggle->onValueChanged.Connect(this, [this](bool on) {
        if (on) {
          Follow();
        }
      });
    } else {
      (_trigger ? *_trigger : node().Require<Button>()).onClick.Connect(this, &GalleryLink::Follow);
    }
  }

 private:
  void Follow() {
    if (_show) {
      _show->SetActive(true);
    }
    if (_hide) {
      _hide->SetActive(false);
    }
  }

  OptionalHandle<Button> _trigger;
  OptionalHandle<Node> _show;
  OptionalHandle<Node> _hide;
};

QX_BEHAVIOUR(GalleryLink);

}  // namespace qx
