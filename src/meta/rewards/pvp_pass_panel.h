// One page of the rank track's pass pager: a PvP pass with its store price, and either its
// description and buy button or its bought state. Passes are bought in order, each for real money;
// the pager slides the pages in and out.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

class Button;
class Label;
class LocalizationText;
class RectTransform;
struct Contexts;
struct LibPvPPass;

class PvpPassPanel : public Behaviour {
 public:
  // How far a page slides, in the canvas's units, and for how long.
  static constexpr float kSlideDistance = 1300;
  static constexpr float kSlideSeconds = 0.2f;

  void BindFields(FieldBinder& fields) override;

  // `index` is the pass's place in the game data's list; `onScrollPrev` brings the pager to the
  // pass that is to be bought first.
  void Init(Contexts& contexts, int index, Ref<LibPvPPass> pass, Action onScrollPrev);
  // Redraws the bought state.
  void Refresh();
  // The pager's slide: `cindex` is the other page of the move, shown before this one or next.
  void Show(int cindex);
  void Hide(int cindex);
  void OnBuy();

  int index() const { return _index; }

 protected:
  void OnCreate() override;

 private:
  bool Bought() const;
  // The side from which a page comes, or to which it goes, when `cindex` is the other page.
  float SideOf(int cindex) const { return _index < cindex ? -kSlideDistance : kSlideDistance; }
  void Slide(float from, float to, Action done);

  String _passName;
  String _passDescription;
  Handle<Node> _go;
  Handle<RectTransform> _rectTransform;
  Handle<Button> _buyButton;
  Handle<Label> _priceText;
  Handle<Node> _bottomPart;
  Handle<LocalizationText> _descriptionText;

  Contexts* _contexts = nullptr;
  int _index = -1;
  Ref<LibPvPPass> _pass;
  Action _onScrollPrev;
  Tween _slide;
};

}  // namespace qx
