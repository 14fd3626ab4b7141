// Sells the season's battle pass for real money, plain or plus: both store prices, what each adds,
// the season's picture with its emoji, and the first-buy-bonus marks. The server credits the pass;
// the caller's action runs once the store has taken the money.
#pragma once

#include "ecs/profile/profile_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Animator;
class EmojiAnimation;
class Button;
class Image;
class Label;
class LocalizationText;
struct LibBattlePassSeason;

class BattlePassBuyPopup : public PopupController, public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // `onBuy` runs after a purchase that succeeded, before the pass itself is read again.
  void Init(Contexts& contexts, Action onBuy);
  void OnBack() override { OnClose(); }
  void OnClose() { Dismiss(); }
  void OnNormalBuy() { Buy(/*plus=*/false); }
  void OnPlusBuy() { Buy(/*plus=*/true); }

  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const LibBattlePassSeason& season() const;
  void Buy(bool plus);

  Handle<Button> _closeButton, _normalButton, _plusButton;
  Handle<Node> _timerObject;
  Handle<LocalizationText> _normalText;
  Handle<Label> _normalPriceText;
  Handle<LocalizationText> _plusText;
  Handle<Label> _plusPriceText;
  Handle<Node> _firstBuyBonusBadge1, _firstBuyBonusBadge2;
  Handle<Animator> _bpAnimation;
  Handle<Image> _passImage;
  Handle<Node> _emojiObject;
  Handle<EmojiAnimation> _emojiAnimation;

  Action _onBuy;
  ProfileContext* _listening = nullptr;
};

}  // namespace qx
