/*
 * Runs one page of the PvP passes: its price, its bought state, its purchase and its slide in and
 * out. Passes are bought in order, and the profile keeps a single number, with which the page
 * compares its own index to tell whether it is bought, next for sale or still locked. Init must
 * run before the state is read. Show and Hide share one tween, so a new move replaces the one
 * under way.
 */
#include "meta/rewards/pvp_pass_panel.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_modes.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(PvpPassPanel);
QX_FIELDS(PvpPassPanel, Behaviour, _passName, _passDescription, _go, _rectTransform, _buyButton,
          _priceText, _bottomPart, _descriptionText);

void PvpPassPanel::OnCreate() {
  _buyButton->onClick.Connect(this, &PvpPassPanel::OnBuy);
}

void PvpPassPanel::Init(Contexts& contexts, int index, Ref<LibPvPPass> pass, Action onScrollPrev) {
  Check(pass != nullptr, "A PvP pass page needs its pass");
  _contexts = &contexts;
  _index = index;
  _pass = std::move(pass);
  // The fields are filled before Refresh, which reads the index and the contexts through Bought.
  _onScrollPrev = std::move(onScrollPrev);
  _priceText->SetText(OfferStorePrice(contexts, _pass->skuId));
  Refresh();
}

// The index counts from 0 and the profile's number from 1: with a value of 2, pages 0 and 1 are
// bought, while page 2 needs 3.
bool PvpPassPanel::Bought() const {
  return _contexts->profile.pvpPass().value >= _index + 1;
}

void PvpPassPanel::Refresh() {
  const bool bought = Bought();
  _bottomPart->SetActive(!bought);
  _descriptionText->Set(bought ? std::string_view("str_buyed")
                               : std::string_view(_passDescription));
}

// Only the next pass in order is sold; one further on first leads to that one.
void PvpPassPanel::OnBuy() {
  if (!_contexts) {
    return;
  }
  Contexts& contexts = *_contexts;
  const int bought = contexts.profile.pvpPass().value;
  // With one pass bought, page 1 starts the purchase of pass 2, page 2 offers the way back to the
  // previous page, and page 0 does nothing.
  if (_index == bought) {
    const bool holiday = HolidaySystem::IsRunning(contexts.profile);
    IAPManager::Instance().Purchase(_pass->skuId, IAPType::PVP_PASS, _index + 1, holiday,
                                    WhileAlive([this, &contexts](bool purchased) {
                                      if (purchased) {
                                        Refresh();
                                        ShopExtension::CheckFirstBuyBonus(contexts);
                                      }
                                    }));
  } else if (bought < _index) {
    SharedUI().info->Init(WhileAlive([this] { Invoke(_onScrollPrev); }), _passName,
                          "str_buy_prev_pass_body", "str_yes");
  }
}

// A slide that runs is stopped first, also by a move without one, which would be overtaken by it.
void PvpPassPanel::Slide(float from, float to, Action done) {
  _slide.Kill();
  // The page jumps to its start even if an earlier slide was cut short midway, so each slide
  // covers the full distance.
  _rectTransform->SetAnchoredX(from);
  RectTransform* rect = &*_rectTransform;
  _slide = Tweens::To(
               this, [rect] { return rect->anchoredPosition().x; },
               [rect](float x) { rect->SetAnchoredX(x); }, to, kSlideSeconds)
               .OnComplete(std::move(done));
}

void PvpPassPanel::Show(int cindex) {
  // Activated before the slide, so that the page is visible while it moves in.
  _go->SetActive(true);
  if (cindex == _index) {
    _slide.Kill();
    _rectTransform->SetAnchoredX(0);
    return;
  }
  Slide(SideOf(cindex), 0, {});
}

// The reverse of Show: the page moves from 0 to the side and stays active until the slide
// completes. When `cindex` is its own index it disappears at once, and its position does not
// matter, as Show sets it again.
void PvpPassPanel::Hide(int cindex) {
  if (cindex == _index) {
    _slide.Kill();
    _go->SetActive(false);
    return;
  }
  Slide(0, SideOf(cindex), [this] { _go->SetActive(false); });
}

}  // namespace qx
