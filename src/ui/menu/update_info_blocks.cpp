#include "ui/menu/update_info_blocks.h"

namespace qx {

QX_BEHAVIOUR(SocialUpdateInfo);
QX_FIELDS(SocialUpdateInfo, UpdateInfoBlockBase, _socialNetworkContainer, _socialButtonTemplate);

void SocialUpdateInfo::Init(Contexts&, const Ref<LibUpdateBlockInfo>&, OnAction) {
  SocialManager::Instance().ShowLinks(*_socialNetworkContainer, _socialButtonTemplate);
}

}  // namespace qx
