// Prices and amounts with their currency's icon.
#pragma once

#include "data/meta/lib_currency.h"
#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace qx {

class Image;
class Label;

Sprite CurrencyIcon(CurrencyType type);

// An amount of any currency: the block `Price`.
class PriceView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Set(const LibCurrency& price) { Set(price.type, price.value); }
  void Set(CurrencyType type, int value);

  Handle<Image> icon;
  Handle<Label> amount;
};

// A price in gold or crystals: the block `CurrencyItem`.
class ShowCurrencyItem : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // Shows the widget, with that currency's icon alone.
  void FillCurrencyItem(const LibCurrency& item);
  // Hides no icon that is shown already.
  void DisplayCurrency(std::string_view currency, CurrencyType type);

 private:
  void ShowIcon(CurrencyType type, bool shown);

  OptionalHandle<Node> _crystalImage;
  OptionalHandle<Node> _goldImage;
  Handle<Label> _currencyText;
};

}  // namespace qx
