/*
 * Shows amounts of currency beside an icon, which is either looked up by the currency's name or
 * switched on among icons already in the layout.
 */
#include "ui/framework/currency_views.h"

#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"

namespace qx {

Sprite CurrencyIcon(CurrencyType type) {
  // The sprite's name follows from the enum's: GOLD gives "currency_gold", so a renamed or added
  // value needs art to match.
  return SpritesAsset::GetSprite("currency_" + Text::ToLower(EnumName(type)));
}

QX_BEHAVIOUR(PriceView);
QX_FIELDS(PriceView, Widget, icon, amount);

void PriceView::Set(CurrencyType type, int value) {
  icon->SetSprite(CurrencyIcon(type));
  amount->SetNumber(value);
}

QX_BEHAVIOUR(ShowCurrencyItem);
QX_FIELDS(ShowCurrencyItem, Widget, _crystalImage, _goldImage, _currencyText);

void ShowCurrencyItem::FillCurrencyItem(const LibCurrency& item) {
  // Both icons go off first because DisplayCurrency only switches one on, and a reused widget
  // would otherwise show two.
  ShowIcon(CurrencyType::GOLD, false);
  ShowIcon(CurrencyType::CRYSTAL, false);
  SetActive(true);
  DisplayCurrency(std::to_string(item.value), item.type);
}

void ShowCurrencyItem::DisplayCurrency(std::string_view currency, CurrencyType type) {
  _currencyText->SetText(currency);
  ShowIcon(type, true);
}

void ShowCurrencyItem::ShowIcon(CurrencyType type, bool shown) {
  // Any other currency, or an icon that the layout lacks, changes nothing, and the amount stands
  // alone.
  if (type == CurrencyType::GOLD && _goldImage) {
    _goldImage->SetActive(shown);
  } else if (type == CurrencyType::CRYSTAL && _crystalImage) {
    _crystalImage->SetActive(shown);
  }
}

}  // namespace qx
