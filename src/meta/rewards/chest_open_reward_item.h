// One slot of a chest opening: empty until its reward is revealed, then the reward flies in from
// the middle of the screen. Each kind of reward has a look of its own in the template.
#pragma once

#include "engine/scene/behaviour.h"
#include "meta/rewards/chest_reward_item_type.h"

namespace qx {

class CanvasGroup;
class DeckTowerItem;
class DefenderUnlockedDeckItem;
class EmojiAnimation;
class Image;
class Label;
class LocalizationText;
class RectTransform;
struct Contexts;
struct DefenderProfile;
struct TowerProfile;

class ChestOpenRewardItem : public Behaviour {
 public:
  // The look of some kinds: the four rarities of towers share one.
  struct ChestRewardItemValue {
    void BindFields(FieldBinder& fields);

    List<ChestRewardItemType> types;
    Handle<Node> container;
    OptionalHandle<Label> count;
    OptionalHandle<LocalizationText> name;
    OptionalHandle<DeckTowerItem> tower;
    OptionalHandle<DefenderUnlockedDeckItem> defender;
    OptionalHandle<Image> icon;
    OptionalHandle<EmojiAnimation> skeletonGraphic;  // an emoji's, which plays
  };

  void BindFields(FieldBinder& fields) override;

  // Any kind but EMPTY is revealed with a short flight.
  void Init(Contexts& contexts, ChestRewardItemType type, const Ref<TowerProfile>& tower,
            const Ref<DefenderProfile>& defender, int id, int count);

  // The kind that shows, for tests.
  ChestRewardItemType type() const { return _type; }

 private:
  void Fill(Contexts& contexts, const ChestRewardItemValue& look, const Ref<TowerProfile>& tower,
            const Ref<DefenderProfile>& defender, int id, int count);
  void Reveal();

  List<ChestRewardItemValue> _values;
  Handle<RectTransform> _rewardTransform;
  Handle<CanvasGroup> _rewardCanvasGroup;
  Handle<CanvasGroup> _emptyCanvasGroup;
  ChestRewardItemType _type = ChestRewardItemType::EMPTY;
};

}  // namespace qx
