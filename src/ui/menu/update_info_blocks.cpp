/*
 * Fills the blocks of a what's-new page from library data. The popup creates a block from its
 * prefab and calls Init through the common base, and each class then sets its own labels, pictures
 * or child nodes. Titles and descriptions are text hashes, where 0 means that there is none and
 * the label is hidden. The battle-pass button alone keeps its block and action, because it reports
 * a later tap; the others ignore the action.
 */
#include "ui/menu/update_info_blocks.h"

#include "data/battle/lib_monster.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_update_info.h"
#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/rewards/reward_view_item.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// Shows the text of `hash`, or hides the label when there is none.
void ShowText(const OptionalHandle<LocalizationText>& label, std::int32_t hash) {
  if (!label) {
    return;
  }
  label->node().SetActive(hash != 0);
  if (hash != 0) {
    label->SetText(hash);
  }
}

}  // namespace

QX_BEHAVIOUR(TitleTextUpdateInfo);
QX_FIELDS(TitleTextUpdateInfo, UpdateInfoBlockBase, _titleText, _descriptionText);

void TitleTextUpdateInfo::Init(Contexts&, const Ref<LibUpdateBlockInfo>& block, OnAction) {
  ShowText(_titleText, block->title);
  ShowText(_descriptionText, block->description);
}

QX_BEHAVIOUR(TitleTextImageUpdateInfo);
QX_FIELDS(TitleTextImageUpdateInfo, UpdateInfoBlockBase, _image, _itemView, _titleText,
          _descriptionText);

void TitleTextImageUpdateInfo::Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block,
                                    OnAction) {
  // The picture comes first because it supplies the fallback title. With a league titled 512, a
  // block title of 0 shows 512 and a block title of 77 shows 77.
  const std::int32_t ownTitle = ShowPicture(contexts, *block);
  ShowText(_titleText, block->title != 0 ? block->title : ownTitle);
  ShowText(_descriptionText, block->description);
}

std::int32_t TitleTextImageUpdateInfo::ShowPicture(Contexts& contexts,
                                                   const LibUpdateBlockInfo& block) {
  const LibraryData& library = LibraryOf(contexts);
  const bool item = block.imageType == UpdateInfoBlockImageType::ITEM;
  // An ITEM block without an item hides both views, since the plain image is off for that type as
  // well.
  _itemView->node().SetActive(item && block.item);
  _image->node().SetActive(!item);
  switch (block.imageType) {
    case UpdateInfoBlockImageType::ITEM:
      if (block.item) {
        _itemView->Init(contexts, *block.item, /*towerColorChange=*/false, {});
      }
      return 0;
    case UpdateInfoBlockImageType::UPDATES_IMAGES:
      _image->SetSprite(SpritesAsset::GetSprite(block.image));
      return 0;
    case UpdateInfoBlockImageType::LEAGUE: {
      // `contentId` is a league id here and a monster id below. An unknown id clears the sprite
      // and returns 0, so no picture from the template is left standing.
      const Ref<LibLeague> league = library.GetLeague(block.contentId);
      _image->SetSprite(league ? SpritesAsset::GetSprite(league->icon) : Sprite());
      return league ? league->title : 0;
    }
    case UpdateInfoBlockImageType::MONSTER: {
      const Ref<LibMonster> monster = library.GetMonster(block.contentId);
      _image->SetSprite(monster ? SpritesAsset::GetSprite(monster->icon) : Sprite());
      return monster ? monster->title : 0;
    }
  }
  // Reached for a value outside the named kinds: the image is then active but keeps the sprite it
  // had.
  return 0;
}

QX_BEHAVIOUR(RowItemsUpdateInfo);
QX_FIELDS(RowItemsUpdateInfo, UpdateInfoBlockBase, _itemsContainer, _itemPrefab);

void RowItemsUpdateInfo::Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction) {
  // Emptied first, so that a second Init replaces the row instead of adding to it.
  _itemsContainer->DestroyChildren();
  for (const Ref<UpdateInfoImage>& entry : block->itemsRaw) {
    if (entry && entry->type == UpdateInfoBlockImageType::ITEM && entry->item) {
      _itemPrefab.Instantiate(*_itemsContainer)
          .Init(contexts, *entry->item, /*towerColorChange=*/false, {});
    }
  }
}

QX_BEHAVIOUR(SocialUpdateInfo);
QX_FIELDS(SocialUpdateInfo, UpdateInfoBlockBase, _socialNetworkContainer, _socialButtonTemplate);

void SocialUpdateInfo::Init(Contexts&, const Ref<LibUpdateBlockInfo>&, OnAction) {
  InitSocialButtons();
}

void SocialUpdateInfo::InitSocialButtons() {
  SocialManager::Instance().ShowLinks(*_socialNetworkContainer, _socialButtonTemplate);
}

QX_BEHAVIOUR(BattlePassButtonUpdateInfo);
QX_FIELDS(BattlePassButtonUpdateInfo, UpdateInfoBlockBase, _battlePassButton, _buttonSkelet);

void BattlePassButtonUpdateInfo::OnCreate() {
  // Connected once. The lambda reads `_onAction` and `_block` at the tap, so it uses what the
  // latest Init stored.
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
