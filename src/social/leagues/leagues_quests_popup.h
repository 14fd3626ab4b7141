// The league quests, a chain in the rows of the quests popup: a taken row slides out and the chain
// moves on to the next quest.
#pragma once

#include "engine/scene/template.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestOpenInfoPopup;
class QuestItem;
class ScrollView;
struct ChestOpenResult;

class LeaguesQuestsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  void Fill();
  void OnTaken();

  Handle<Button> _closeButton;
  Handle<Node> _questsGrid;
  Handle<Node> _emptyText;
  Prefab<QuestItem> _questItemPrefab;
  Handle<ChestOpenInfoPopup> _chestOpenInfoPopup;
  OptionalHandle<ScrollView> _questsScroll;
};

}  // namespace qx
