// Plays the opening of a chest whose result the profile already holds: a slot for each reward,
// and each tap reveals the next one. The opener's callback runs once, when it closes. An opening
// is noted among the untold rewards until it ends, so that the next start plays one that a game
// left unfinished.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "meta/rewards/chest_reward_item_type.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Animator;
class Button;
class ChestOpenRewardItem;
class DefenderUnlockedDeckItem;
class EmojiAnimation;
class Image;
class Label;
class LocalizationText;
class Sound;
class UnlockedTowerItem;
struct ChestOpenResult;
struct ChestSlotReward;
struct LibChest;
struct LibraryData;

class ChestOpenInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `untold` is the opening's note among the untold rewards; without one it notes itself.
  void Init(Contexts& contexts, Ref<ChestOpenResult> result, Action onOpen, int untold = 0);

  // A tap: finishes a running step, then opens the next reward, or closes after the last one.
  void OnNext();
  void OnBack() override { OnNext(); }

  // Of the chest's animation. The reveal does not look at the event's name.
  void OnEvent();
  void OnComplete();

  const List<ChestRewardItemType>& types() const { return _types; }
  const List<Handle<ChestOpenRewardItem>>& rewards() const { return _rewards; }
  int index() const { return _index; }
  bool isClosing() const override { return _closing || PopupController::isClosing(); }

 protected:
  void OnCreate() override;

 private:
  // One empty slot for each reward, over as many lines as they need.
  void CreateSlots(const LibraryData& library);
  void CreateEmptyReward(int i, int lcount);
  void InitCurrentReward(const ChestSlotReward& reward);
  void ShowUnit(RarityType rarity, int title, int count, bool isNew);
  void ShowOnly(const Node* shown);
  void AnimateCurrentReward();
  void Close();
  void End();

  Handle<Button> _nextButton;
  Handle<Node> _rewardsGridLine1, _rewardsGridLine2, _rewardsGridLine3;
  Prefab<ChestOpenRewardItem> _rewardPrefab;
  Handle<Animator> _chestIcon;
  Handle<CanvasGroup> _rewardsCanvasGroup, _rewardCanvasGroup;
  Handle<Node> _rewardItemsObject;
  Handle<Node> _rewardTowerObject;
  Handle<UnlockedTowerItem> _rewardTower;
  Handle<Node> _rewardDefenderObject;
  Handle<DefenderUnlockedDeckItem> _rewardDefender;
  Handle<Node> _rewardNew;
  Handle<LocalizationText> _rewardName, _rewardRarity;
  Handle<Label> _rewardCount;
  Handle<Image> _rewardRarityImage;
  List<Sprite> _raritySprites;
  // By rarity, the sound of a tower or defender as it comes out; other rewards play `_rewardSound`.
  List<std::string> _raritySounds;
  Handle<Node> _rewardGoldObject;
  Handle<Label> _rewardGoldCount;
  Handle<Node> _rewardCrystalObject;
  Handle<Label> _rewardCrystalCount;
  Handle<Node> _rewardAvatarObject;
  Handle<Image> _rewardAvatarIcon;
  Handle<Node> _rewardAvatarFrameObject;
  Handle<Image> _rewardAvatarFrameIcon;
  Handle<Node> _rewardFlagObject;
  Handle<Image> _rewardFlagIcon;
  Handle<Node> _rewardEmojiObject;
  Handle<EmojiAnimation> _rewardEmojiIcon;
  Prefab<Sound> _rewardSound;

  Action _onOpen;
  int _untold = 0;
  Ref<ChestOpenResult> _result;
  Ref<LibChest> _lchest;
  List<ChestRewardItemType> _types;
  List<Handle<ChestOpenRewardItem>> _rewards;
  int _index = -1;
  std::optional<RarityType> _shownRarity;
  bool _animate = false;
  // From the tap after the last reward: further taps and the back key change nothing.
  bool _closing = false;
  // Between `Init` and the end, the chest's events are this opening's.
  bool _listening = false;
};

}  // namespace qx
