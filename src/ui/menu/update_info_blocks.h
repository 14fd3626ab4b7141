// The blocks that a page of the what's-new popup is made of.
#pragma once

#include "platform/social_manager.h"

namespace qx {

struct Contexts;
struct LibUpdateBlockInfo;

class UpdateInfoBlockBase : public Behaviour {
 public:
  using OnAction = std::function<void(UpdateInfoBlockBase&, const Ref<LibUpdateBlockInfo>&)>;

  virtual void Init(Contexts&, const Ref<LibUpdateBlockInfo>&, OnAction) {}
};

// The buttons of the community pages.
class SocialUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 private:
  Handle<Node> _socialNetworkContainer;
  Prefab<SocialLinkView> _socialButtonTemplate;
};

}  // namespace qx
