// The emblem constructor: the player picks the middle, the back and then the front layer from the
// library's elements, or all three at random, and accepts the result in a last look. It composes
// in its own copy and hands that back only when accepted.
#pragma once

#include "data/battle/library_data.h"
#include "data/rest/clan_emblem.h"
#include "engine/ui/widget.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanEmblemView;
class Image;
class Label;
class LocalizationText;
class PanelDisplayClanSwitch;
class Random;
class Toggle;
class ToggleGroup;
struct LibClan;
struct LibClanEmblemElement;

// One element of the grid.
class ClanEmblemImage : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(const LibClanEmblemElement& element, ToggleGroup& group, Action onClick);
  void ChangeValue(bool on);
  bool isOn() const;
  std::int32_t id() const { return _id; }

  Handle<Toggle> toggle;
  Handle<Image> image;
  Handle<Node> imageChoose;

 protected:
  void OnCreate() override;

 private:
  void OnValueChanged(bool on);

  Action _onClick;
  std::int32_t _id = 0;
};

class ClanEmblemFinalShowPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const ClanEmblem& emblem, Action onAccept, Action onDecline);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> acceptButton, declineButton;
  OptionalHandle<Button> closeButton;
  Handle<ClanEmblemView> clanEmblemView;
  Action _onAccept, _onDecline;
};

class ClanEmblemConstructPopup : public PopupController {
 public:
  using Complete = std::function<void(const Ref<ClanEmblem>&)>;

  void BindFields(FieldBinder& fields) override;

  // Composes in `emblem`, which the caller hands over as a copy of its own.
  void Init(Contexts& contexts, Ref<ClanEmblem> emblem, Complete onComplete);
  // Goes on with the emblem that it holds, or a random one.
  void Init(Contexts& contexts, Complete onComplete);
  void OnBack() override { Dismiss(); }

  EmblemType currentStage() const { return curStage; }
  const Ref<ClanEmblem>& emblem() const { return result; }
  const List<Handle<ClanEmblemImage>>& cells() const { return spawned; }

  // One element drawn uniformly from each layer's list: back, front, then middle.
  static void Randomize(ClanEmblem& emblem, const LibClan& rules, Random& random);
  static std::int32_t& LayerOf(ClanEmblem& emblem, EmblemType type);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SetStage(EmblemType stage);
  void RefreshView();
  void ClearCells();
  void Choose(EmblemType type, std::int32_t id);
  void OnRandom();
  void OnConfirm();
  void OnAccept();
  PanelDisplayClanSwitch& SwitchOf(EmblemType type) const;

  Handle<Button> closeButton, confirmButton, randomButton;
  Handle<LocalizationText> title;
  Handle<Node> emblemsSpawn;
  Prefab<ClanEmblemImage> emblemPrefab;
  Handle<ClanEmblemView> clanEmblemResult;
  Handle<ToggleGroup> toggleGroup;
  Handle<PanelDisplayClanSwitch> frontToggle, middleToggle, backToggle;
  Handle<ClanEmblemFinalShowPopup> _clanEmblemFinalShowPopup;

  EmblemType curStage = EmblemType::Middle;
  Ref<ClanEmblem> result;
  List<Handle<ClanEmblemImage>> spawned;
  // While the view turns its stage's switch on: the switch's own call back must not draw again
  // (a layer without elements leaves `spawned` empty).
  bool _drawing = false;
  Complete _onComplete;
};

}  // namespace qx
