// The blocks that a page of the what's-new popup is made of.
#pragma once

#include "platform/social_manager.h"

namespace qx {

class Animator;
class Button;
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

// Offers the battle pass to a player who has not bought it; its tap asks the popup to sell it.
class BattlePassButtonUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _battlePassButton;
  OptionalHandle<Animator> _buttonSkelet;
  Ref<LibUpdateBlockInfo> _block;
  OnAction _onAction;
};

}  // namespace qx
