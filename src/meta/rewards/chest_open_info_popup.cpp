/*
 * Plays the opening of a chest and reveals its rewards one at a time. Init resets the state and
 * lays out an empty slot per reward; a tap then plays a step of the chest's animation, and the
 * event in that animation calls OnEvent, which advances `_index`, fills the next slot and shows
 * the reward on the large panel. A tap after the last reward goes to Close, which hides the popup
 * and then lets End run the caller's callback. `_listening`, `_closing` and `_animate` keep taps
 * and animation events from acting at the wrong time.
 */
#include "meta/rewards/chest_open_info_popup.h"

#include <utility>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/player/tower_profile.h"
#include "data/rest/chest.h"
#include "engine/anim/animator.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_tweens.h"
#include "meta/collection/collection_cards.h"
#include "meta/rewards/chest_open_reward_item.h"
#include "meta/rewards/chest_open_slots.h"
#include "meta/rewards/chest_reward_sprites.h"
#include "meta/rewards/untold_rewards.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/emoji_animation.h"
#include "ui/framework/library_icons.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

using Kind = ChestRewardItemType;

constexpr Vec2 kChestRest{0, 0};
constexpr Vec2 kChestOpening{0, -670};
constexpr Vec2 kChestClosing{0, -300};
constexpr Vec2 kPanelStart{0, -670};
constexpr Vec2 kPanelShown{0, -130};
constexpr float kChestMove = 0.3f;
constexpr float kFade = 0.5f;
constexpr float kPanelMove = 0.3f;
// A legendary tower asks for a rating only of a player past the first ranks.
constexpr int kRateUsAboveRank = 2;

// These must match the animation names in the chest's data. The first loops until the first tap,
// the second plays once per reward, the third loops between rewards, and the last loops while the
// popup closes.
constexpr char kPrepare[] = "open_prepare";
constexpr char kStep[] = "open_short";
constexpr char kIdle[] = "open_idle";
constexpr char kOpened[] = "opened";

// The node must carry a RectTransform, as the result is dereferenced.
RectTransform& RectOf(const Node& node) {
  return *RectTransform::Of(node);
}

}  // namespace

QX_BEHAVIOUR(ChestOpenInfoPopup);
QX_FIELDS(ChestOpenInfoPopup, PopupController, _nextButton, _rewardsGridLine1, _rewardsGridLine2,
          _rewardsGridLine3, _rewardPrefab, _chestIcon, _rewardsCanvasGroup, _rewardCanvasGroup,
          _rewardItemsObject, _rewardTowerObject, _rewardTower, _rewardDefenderObject,
          _rewardDefender, _rewardNew, _rewardName, _rewardRarity, _rewardCount, _rewardRarityImage,
          _raritySprites, _raritySounds, _rewardGoldObject, _rewardGoldCount, _rewardCrystalObject,
          _rewardCrystalCount, _rewardAvatarObject, _rewardAvatarIcon, _rewardAvatarFrameObject,
          _rewardAvatarFrameIcon, _rewardFlagObject, _rewardFlagIcon, _rewardEmojiObject,
          _rewardEmojiIcon, _rewardSound);

void ChestOpenInfoPopup::OnCreate() {
  PopupController::OnCreate();
  _nextButton->onClick.Connect(this, &ChestOpenInfoPopup::OnNext);
  // Once for the popup's life; `_listening` tells whether an opening is under way.
  _chestIcon->onEvent.Connect(this, [this](const std::string&) { OnEvent(); });
  _chestIcon->onComplete.Connect(this, [this](const std::string&) { OnComplete(); });
}

void ChestOpenInfoPopup::Init(Contexts& contexts, Ref<ChestOpenResult> result, Action onOpen,
                              int untold) {
  PopupController::Init(contexts);
  _onOpen = std::move(onOpen);
  // A null result becomes an empty one, so the rest of the popup can dereference `_result` freely.
  _result = result ? std::move(result) : MakeRef<ChestOpenResult>();
  // An opening that this one cuts short was seen begun.
  UntoldRewards::Forget(std::exchange(_untold, 0));
  // A nonzero id from the caller is taken over, otherwise the result is noted anew. Either way
  // this popup now holds the note, and End or the next Init forgets it.
  _untold = untold != 0 ? untold : UntoldRewards::Note({.chest = _result});
  const LibraryData& library = LibraryOf(contexts);
  _lchest = library.GetChest(_result->id);

  _chestIcon->Stop();
  // An unknown chest or one without a skin keeps the skin that is set.
  if (_lchest && !_lchest->skin.empty()) {
    _chestIcon->SetSkin(_lchest->skin);
  }
  _chestIcon->Play(kPrepare, /*loop=*/true);
  _listening = true;
  _closing = false;
  _animate = false;

  CreateSlots(library);

  // Tweens left from an earlier opening would go on changing the positions and alphas reset below.
  // Close also hangs Hide on the end of the chest's move, so a leftover move could hide the new
  // opening. Moves run on the nodes and fades on the canvas groups, hence the separate calls.
  Tweens::Kill(&_chestIcon->node());
  Tweens::Kill(&_rewardCanvasGroup->node());
  Tweens::Kill(&*_rewardsCanvasGroup);
  Tweens::Kill(&*_rewardCanvasGroup);
  RectOf(_chestIcon->node()).SetAnchoredPosition(kChestRest);
  _rewardsCanvasGroup->SetAlpha(0);
  _rewardCanvasGroup->SetAlpha(0);
  _nextButton->SetInteractable(true);
  Show();
}

void ChestOpenInfoPopup::CreateSlots(const LibraryData& library) {
  // -1 means that no reward has been revealed; the first OnEvent turns it into 0.
  _index = -1;
  _rewards.clear();
  for (const auto& line : {_rewardsGridLine1, _rewardsGridLine2, _rewardsGridLine3}) {
    line->DestroyChildren();
  }
  _types = ChestOpenSlots::Kinds(*_result, library);
  const int slots = _types.count();
  const int lcount = ChestOpenSlots::LineLength(slots);
  // One slot per entry of `_types`, in the same order, so `_index` serves both lists.
  for (int i = 0; i < slots; ++i) {
    CreateEmptyReward(i, lcount);
  }
  // With 12 rewards in lines of 5, the second line shows as 12 > 5 and the third as 12 > 10; with
  // 10 rewards the third stays hidden.
  _rewardsGridLine2->SetActive(slots > lcount);
  _rewardsGridLine3->SetActive(slots > 2 * lcount);
  // Lines of more than the usual slots shrink to the width of the usual ones.
  const float lineScale = std::min(1.0f, float(ChestOpenSlots::kShortLine) / float(lcount));
  for (const auto& line : {_rewardsGridLine1, _rewardsGridLine2, _rewardsGridLine3}) {
    line->SetLocalScale(lineScale);
  }
}

void ChestOpenInfoPopup::CreateEmptyReward(int i, int lcount) {
  // The order must match the line indexes that LineOf returns.
  const std::array lines = {_rewardsGridLine1, _rewardsGridLine2, _rewardsGridLine3};
  ChestOpenRewardItem& slot = _rewardPrefab.Instantiate(*lines[ChestOpenSlots::LineOf(i, lcount)]);
  // The slot stays a placeholder until OnEvent initialises it with its reward.
  slot.Init(contexts(), Kind::EMPTY, nullptr, nullptr, 0, 0);
  _rewards.push_back(&slot);
}

void ChestOpenInfoPopup::OnNext() {
  if (_closing || !_listening) {
    return;
  }
  // `_animate` is true from the start of a step until its event. A tap in that time reveals the
  // pending reward at once and goes on to the next step; otherwise the restarted animation would
  // swallow the reward. With `_index` at -1 and a step running, a second tap sets it to 0 and
  // starts the step for 1.
  if (_animate) {
    OnEvent();
    OnComplete();
  }
  if (_index == -1) {
    Tweens::AnchoredMove(RectOf(_chestIcon->node()), kChestOpening, kChestMove);
  }
  // With 3 rewards, a step plays while `_index` is -1, 0 or 1, and a tap at 2 closes. An empty
  // result closes on the first tap, as 0 < 0 fails.
  if (_index + 1 < _types.count()) {
    _chestIcon->Play(kStep, /*loop=*/false);
    _chestIcon->Queue(kIdle, /*loop=*/true);
    _animate = true;
  } else {
    Close();
  }
}

void ChestOpenInfoPopup::Close() {
  _closing = true;
  // After the last reward this takes `_index` to the end of the list, so nothing more is revealed.
  // For an empty result it also starts the fade-ins, which is why the panel's fade is killed next.
  OnEvent();
  Tweens::Kill(&*_rewardCanvasGroup);
  Tweens::Fade(*_rewardCanvasGroup, 0, kFade);
  _chestIcon->Play(kOpened, /*loop=*/true);
  // The move to the opening place may still be running and would compete with the closing one.
  Tweens::Kill(&_chestIcon->node());
  Tweens::AnchoredMove(RectOf(_chestIcon->node()), kChestClosing, kChestMove)
      .SetEase(Ease::InQuad)
      .OnComplete([this] { Hide([this] { End(); }); });
}

void ChestOpenInfoPopup::End() {
  // All state is settled before the callback, because an Init called from there sets these members
  // for the next chest and would be overwritten by anything done afterwards.
  _listening = false;
  // The note lasts until the popup has hidden, so an opening that is broken off earlier keeps it.
  UntoldRewards::Forget(std::exchange(_untold, 0));
  const bool legendary = _types.Contains(Kind::TLEGENDARY);
  // hasRank is tested before rank() is read. With the threshold at 2, rank 3 is the first that
  // qualifies.
  if (legendary && contexts().profile.hasRank() &&
      contexts().profile.rank().value > kRateUsAboveRank) {
    ProfileExtension::RateUs(contexts());
  }
  // The callback may open the next chest on this very popup.
  InvokeOnce(_onOpen);
}

void ChestOpenInfoPopup::OnEvent() {
  if (!_listening) {
    return;
  }
  _animate = false;
  // The first event brings in the slots and the panel, which Init left transparent.
  if (_index == -1) {
    Tweens::AnchoredMove(RectOf(_chestIcon->node()), kChestOpening, kChestMove);
    Tweens::Fade(*_rewardsCanvasGroup, 1, kFade);
    Tweens::Fade(*_rewardCanvasGroup, 1, kFade);
  }
  ++_index;
  // `_index` can pass the end: Close calls this once more, and events are still heard until End.
  if (_index < _types.count()) {
    const ChestSlotReward reward = ChestOpenSlots::RewardAt(
        *_result, _types, _index, contexts().profile, LibraryOf(contexts()));
    if (auto& slot = _rewards[_index]) {
      slot->Init(contexts(), reward.type, reward.tower, reward.defender, reward.id, reward.count);
    }
    // Must precede the animation, which picks its sound by the `_shownRarity` set here.
    InitCurrentReward(reward);
    AnimateCurrentReward();
  }
  contexts().global.SetTutorialChestReward(true);
}

void ChestOpenInfoPopup::OnComplete() {
  if (!_listening) {
    return;
  }
  _animate = false;
  _nextButton->SetInteractable(true);
}

// Compares addresses, so `shown` has to be one of these seven objects; with another or null, all
// of them are hidden. Towers and defenders share `_rewardItemsObject`, and InitCurrentReward
// switches between the two inside it.
void ChestOpenInfoPopup::ShowOnly(const Node* shown) {
  for (const auto& object :
       {_rewardItemsObject, _rewardGoldObject, _rewardCrystalObject, _rewardAvatarObject,
        _rewardAvatarFrameObject, _rewardFlagObject, _rewardEmojiObject}) {
    object->SetActive(&*object == shown);
  }
}

void ChestOpenInfoPopup::ShowUnit(RarityType rarity, int title, int count, bool isNew) {
  ShowOnly(&*_rewardItemsObject);
  const Color color = LibraryOf(contexts()).globals->RarityColor(rarity);
  _rewardName->Set(title);
  _rewardName->Component().SetColor(color);
  // Builds the text key from the enum's name: a name of LEGENDARY gives "str_legendary".
  _rewardRarity->Set("str_" + Text::ToLower(EnumName(rarity)));
  // A rarity without an entry in the list keeps the sprite set before.
  if (_raritySprites.hasIndex(static_cast<int>(rarity))) {
    _rewardRarityImage->SetSprite(_raritySprites[static_cast<int>(rarity)]);
  }
  _rewardCount->SetText(Format("x{0}", count));
  _rewardCount->SetColor(color);
  _rewardNew->SetActive(isNew);
  _shownRarity = rarity;
}

void ChestOpenInfoPopup::InitCurrentReward(const ChestSlotReward& reward) {
  const LibraryData& library = LibraryOf(contexts());
  const auto showIcon = [&](Node& object, Image& icon) {
    ShowOnly(&object);
    icon.SetSprite(ChestRewardSprites::CosmeticSprite(library, reward.type, reward.id));
  };
  // Cleared first, so that a reward without a rarity does not play the sound of the unit before
  // it.
  _shownRarity.reset();
  if (ChestRewardKinds::IsTower(reward.type)) {
    _rewardTowerObject->SetActive(true);
    _rewardDefenderObject->SetActive(false);
    // A missing tower or library entry gives title 0, and the panel still shows the rarity and
    // count.
    const auto& lib = reward.tower ? reward.tower->lib : nullptr;
    ShowUnit(ChestRewardKinds::RarityOf(reward.type), lib ? lib->title : 0, reward.count,
             reward.isNew);
    if (reward.tower) {
      _rewardTower->Init(contexts(), reward.tower, {});
    }
    return;
  }
  // Same path as for a tower, with the two inner objects swapped.
  if (ChestRewardKinds::IsDefender(reward.type)) {
    _rewardTowerObject->SetActive(false);
    _rewardDefenderObject->SetActive(true);
    const auto& lib = reward.defender ? reward.defender->lib : nullptr;
    ShowUnit(ChestRewardKinds::RarityOf(reward.type), lib ? lib->title : 0, reward.count,
             reward.isNew);
    if (reward.defender) {
      _rewardDefender->Init(contexts(), reward.defender, {});
    }
    return;
  }
  switch (reward.type) {
    case Kind::GOLD:
      ShowOnly(&*_rewardGoldObject);
      _rewardGoldCount->SetNumber(reward.count);
      break;
    case Kind::CRYSTAL:
      ShowOnly(&*_rewardCrystalObject);
      _rewardCrystalCount->SetNumber(reward.count);
      break;
    case Kind::AVATAR:
      showIcon(*_rewardAvatarObject, *_rewardAvatarIcon);
      break;
    case Kind::AVATAR_FRAME:
      showIcon(*_rewardAvatarFrameObject, *_rewardAvatarFrameIcon);
      break;
    case Kind::FLAG:
      showIcon(*_rewardFlagObject, *_rewardFlagIcon);
      break;
    case Kind::EMOJI:
      ShowOnly(&*_rewardEmojiObject);
      // An emoji is played as an animation, so it does not go through `showIcon`.
      PlayEmoji(*_rewardEmojiIcon, library.GetEmoji(reward.id));
      break;
    // Other kinds leave the panel's objects as the previous reward set them.
    default:
      break;
  }
}

void ChestOpenInfoPopup::AnimateCurrentReward() {
  Node& panel = _rewardCanvasGroup->node();
  // Quick taps can arrive while the last panel is still moving; its tweens are stopped and the
  // panel starts again from its first place at scale 0.
  Tweens::Kill(&panel);
  RectOf(panel).SetAnchoredPosition(kPanelStart);
  panel.SetLocalScale(0);
  Tweens::AnchoredMove(RectOf(panel), kPanelShown, kPanelMove).SetEase(Ease::OutBack);
  Tweens::Scale(panel, 1, kPanelMove).SetEase(Ease::OutBack);
  // Units use the sound of their rarity; other rewards, and rarities without an entry, use the
  // common sound.
  if (_shownRarity && _raritySounds.hasIndex(static_cast<int>(*_shownRarity))) {
    SoundManager::Instance().Play(std::string_view(_raritySounds[static_cast<int>(*_shownRarity)]));
  } else {
    SoundManager::Instance().Play(_rewardSound);
  }
}

}  // namespace qx
