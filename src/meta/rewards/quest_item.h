// The row of one quest: its text with the counter, its icon, its progress and rewards, and the
// buttons to take it, to watch a video for it and to exchange it. A take is the quest's, not the
// row's: it marks and saves the quest taken, then credits its rewards, also when the row has been
// reused or closed meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/handle.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "engine/tween/tween.h"

namespace qx {

class Button;
class ChestInfoPopup;
class DialogPopup;
class Image;
class Label;
class LocalizationText;
class ProgressView;
class RectTransform;
class RewardViewItem;
struct ChestOpenResult;
struct Contexts;
struct LibCurrency;
struct LibQuest;
struct LibraryData;
struct QuestProfile;
enum class QuestValueType : std::int32_t;

class QuestItem : public Behaviour {
 public:
  using ChestOpen = std::function<void(const Ref<ChestOpenResult>&)>;

  void BindFields(FieldBinder& fields) override;

  virtual void Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
                    Action onTakeReward);
  // The same quest again, after its progress changed.
  void Refresh();
  void OnTake();
  // The watch button hides and calls `onClick` with this row.
  void LinkAdAction(std::function<void(QuestItem&)> onClick);
  // Offers the exchange for a video while the quest is not locked.
  void AllowToChange(Handle<DialogPopup> dialog, Action onChanged);
  void ChangeForAds(Action onChanged);
  // Slides the row out to the left; `Init` stops the slide and puts it back.
  Tween SlideOut(float seconds);

  int QuestId() const;
  // None without a quest or its record.
  std::optional<QuestValueType> QuestType() const;
  virtual bool IsIsPremiumPrefab() const { return false; }
  const Ref<QuestProfile>& quest() const { return _quest; }

  // The counter as the text shows it: bold, in the counter's colour.
  static std::string PrintCounter(std::string_view value);
  static std::string PrintCounter(int value);

  // What fills the `{0}` of a quest's text, by its kind; none for the kinds that spell it out.
  static std::optional<std::string> TextArgument(const LibraryData& library, const LibQuest& quest);
  // Whether a take of the quest is asking the server for its rewards. A take belongs to the
  // quest's id and group, so it holds also the quest rebuilt by a reload of the profile.
  static bool IsTaking(const QuestProfile& quest);

  static constexpr std::string_view counterColor = "#FAC629";

 protected:
  void OnCreate() override;

  Contexts* _contexts = nullptr;
  Ref<QuestProfile> _quest;
  Handle<ProgressView> _progress;

 private:
  void ShowIcon(const LibraryData& library, const LibQuest& lib);
  void ShowRewards(const LibQuest& lib);

  Handle<Button> _takeButton;
  Handle<LocalizationText> _text;
  OptionalHandle<Image> _icon, _bigIcon;
  OptionalHandle<Node> _glowObject;
  Handle<Node> _rewardGrid;
  Prefab<RewardViewItem> _rewardViewItemPrefab;
  OptionalHandle<Button> _showAdsButton, _changeForAdButton;
  Handle<Node> _content;  // what slides out
  Tween _slide;

  ChestOpen _onChestOpen;
  Action _additionalOnTakeAction;
  Handle<DialogPopup> _dialogPopup;
};

class UsualQuestItem : public QuestItem {};

// A quest that counts only with the paid battle pass: a lock covers its bar until then.
class PremiumQuestItem : public QuestItem {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
            Action onTakeReward) override;
  bool IsIsPremiumPrefab() const override { return true; }
  bool IsLocked();

 private:
  Handle<Node> _progressLocker;
  Handle<LocalizationText> _progressLockerText;
};

// The quest behind the ad chest: the chest large, and its contents behind the info button.
class AdChestQuestItem : public QuestItem {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
            Action onTakeReward) override;
  void InitInfo(Handle<ChestInfoPopup> popup) { _chestInfoPopup = popup; }

 private:
  OptionalHandle<RewardViewItem> _mainRewardIcon;
  OptionalHandle<Button> _infoButton;
  Handle<ChestInfoPopup> _chestInfoPopup;
};

}  // namespace qx
