#include "ui/menu/update_info_blocks.h"

#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"

namespace qx {

QX_BEHAVIOUR(SocialUpdateInfo);
QX_FIELDS(SocialUpdateInfo, UpdateInfoBlockBase, _socialNetworkContainer, _socialButtonTemplate);

void SocialUpdateInfo::Init(Contexts&, const Ref<LibUpdateBlockInfo>&, OnAction) {
  SocialManager::Instance().ShowLinks(*_socialNetworkContainer, _socialButtonTemplate);
}

QX_BEHAVIOUR(BattlePassButtonUpdateInfo);
QX_FIELDS(BattlePassButtonUpdateInfo, UpdateInfoBlockBase, _battlePassButton, _buttonSkelet);

void BattlePassButtonUpdateInfo::OnCreate() {
  _battlePassButton->onClick.Connect(this, [this] { Invoke(_onAction, *this, _block); });
}

// Whether it shows is decided here once: a purchase meanwhile hides it through the action.
void BattlePassButtonUpdateInfo::Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block,
                                      OnAction onAction) {
  _block = block;
  _onAction = std::move(onAction);
  node().SetActive(!contexts.profile.battlePassActive().value);
  if (_buttonSkelet) {
    _buttonSkelet->Play("buton", /*loop=*/true);
  }
}

}  // namespace qx
