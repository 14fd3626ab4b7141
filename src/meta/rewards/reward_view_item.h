// One reward, a currency amount or an item, wherever rewards are listed. Every element is optional:
// a template carries only what its screen needs, and the view fills what is there.
#pragma once

#include <functional>

#include "data/meta/lib_currency.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Button;
class EmojiAnimation;
class Image;
class Label;
class LocalizationText;
struct Contexts;
struct LibraryData;

class RewardViewItem : public Behaviour {
 public:
  using TapAction = std::function<void(const LibCurrency& currency)>;

  void BindFields(FieldBinder& fields) override;

  // With `towerColorChange` a tower's counts take the colour of its rarity.
  void Init(Contexts& contexts, const LibCurrency& currency, bool towerColorChange,
            TapAction onTap);
  void DisableIcons();
  void Highlight(bool v, bool ht);
  void Taked(bool v);
  // The plus sign that joins it to the reward before it.
  void Plus(bool v);
  void OnTap();

  const LibCurrency& currency() const { return _currency; }

 protected:
  void OnCreate() override;

 private:
  void ShowAmount(const OptionalHandle<Label>& label, int value);
  // "x" and the value; empty below 1 when `hideBelowOne`.
  void ShowCount(int value, bool hideBelowOne);
  void ShowTower(const LibraryData& library, bool towerColorChange);

  OptionalHandle<Button> _button;
  OptionalHandle<Image> _chestIcon;
  OptionalHandle<LocalizationText> _chestName;
  OptionalHandle<Image> _avatarIcon, _flagIcon, _keyIcon, _bpPointsIcon, _towerIcon;
  OptionalHandle<EmojiAnimation> _emojiIcon;
  OptionalHandle<LocalizationText> _towerName;
  OptionalHandle<Node> _highlight, _highlightTop, _taked;
  OptionalHandle<Label> _countText, _topLeftCount;
  OptionalHandle<Node> _leftPlusObject, _goldCrystalPanel;
  OptionalHandle<Node> _goldObject;
  OptionalHandle<Label> _goldCountText;
  OptionalHandle<Image> _goldIcon, _goldBack;
  OptionalHandle<Node> _crystalObject;
  OptionalHandle<Label> _crystalCountText;
  OptionalHandle<Image> _crystalIcon, _crystalBack;
  Color _commonColor = Color::White(), _rareColor = Color::White(), _uniqueColor = Color::White(),
        _legendaryColor = Color::White();

  TapAction _onTap;
  LibCurrency _currency;
};

}  // namespace qx
