// The blocks that a page of the what's-new popup is made of.
#pragma once

#include "platform/social_manager.h"

namespace qx {

class Animator;
class Button;
class Image;
class LocalizationText;
class RewardViewItem;
struct Contexts;
struct LibUpdateBlockInfo;

class UpdateInfoBlockBase : public Behaviour {
 public:
  using OnAction = std::function<void(UpdateInfoBlockBase&, const Ref<LibUpdateBlockInfo>&)>;

  virtual void Init(Contexts&, const Ref<LibUpdateBlockInfo>&, OnAction) {}
};

// A heading, a paragraph, or a heading over a paragraph: the TITLE, TEXT and TITLE_TEXT blocks.
// Each template carries the labels that its type shows.
class TitleTextUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 private:
  OptionalHandle<LocalizationText> _titleText, _descriptionText;
};

// A picture with its title and text: the IMAGE and TITLE_TEXT_IMAGE blocks. The picture is a
// library item, a what's-new image, a league or a monster, as the block's image type says; the
// title of a league or monster is its own unless the block names one.
class TitleTextImageUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 private:
  // The title of the league or monster shown; 0 for the other kinds of picture.
  std::int32_t ShowPicture(Contexts& contexts, const LibUpdateBlockInfo& block);

  Handle<Image> _image;
  Handle<RewardViewItem> _itemView;
  OptionalHandle<LocalizationText> _titleText, _descriptionText;
};

// A row of library items: the ROW_ITEMS block. Entries of other kinds are left out.
class RowItemsUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 private:
  Handle<Node> _itemsContainer;
  Prefab<RewardViewItem> _itemPrefab;
};

// The buttons of the community pages.
class SocialUpdateInfo : public UpdateInfoBlockBase {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<LibUpdateBlockInfo>& block, OnAction onAction) override;

 private:
  // One button for each link of the player's language.
  void InitSocialButtons();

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
