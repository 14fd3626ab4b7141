/*
 * Composes a clan emblem layer by layer in one shared result. The current stage selects the layer,
 * RefreshView draws a pooled cell for each of its elements, and a cell that is turned on writes
 * its id through Choose and redraws the preview. Confirming moves from the middle to the back to
 * the front and then opens the last look, whose acceptance hands the result to the caller. The
 * stage switches can also be used in any order, and they come through the same SetStage.
 */
#include "social/clans/clan_emblem_construct_popup.h"

#include "data/meta/lib_clan.h"
#include "engine/math/random.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "social/clans/panel_display_clan_switch.h"
#include "ui/framework/localization_text.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

std::string_view TitleOf(EmblemType type) {
  switch (type) {
    case EmblemType::Front:
      return "str_choose_front";
    case EmblemType::Middle:
      return "str_choose_frame";
    case EmblemType::Back:
      return "str_choose_back";
  }
  return "str_choose_frame";
}

std::int32_t PickId(const List<Ref<LibClanEmblemElement>>& elements, Random& random) {
  // An empty list leaves nothing to draw: the layer stays empty.
  return elements.empty() ? kNoEmblemLayer : random.Pick(elements)->id;
}

}  // namespace

// A cell

QX_BEHAVIOUR(ClanEmblemImage);
QX_FIELDS(ClanEmblemImage, Widget, toggle, image, imageChoose);

void ClanEmblemImage::OnCreate() {
  toggle->onValueChanged.Connect(this, &ClanEmblemImage::OnValueChanged);
}

// Cells come from a pool, so everything a former use left behind is set again. The cell starts
// turned off; the owner turns the chosen one on afterwards.
void ClanEmblemImage::Init(const LibClanEmblemElement& element, ToggleGroup& group,
                           Action onClick) {
  // Dropped before the toggle is touched, so that regrouping it cannot run the action of the
  // cell's former use.
  _onClick = {};
  toggle->SetGroup(&group);
  toggle->SetOnSilently(false);
  imageChoose->SetActive(false);
  _onClick = std::move(onClick);
  _id = element.id;
  image->SetSprite(SpritesAsset::GetSprite(element.icon));
}

// Goes through the toggle's change event, which is what draws the choice mark.
void ClanEmblemImage::ChangeValue(bool on) {
  toggle->SetOn(on);
}

bool ClanEmblemImage::isOn() const {
  return toggle->isOn();
}

void ClanEmblemImage::OnValueChanged(bool on) {
  imageChoose->SetActive(on);
  // Only turning on reports a choice. When a group moves from one cell to another, the cell that
  // goes off just loses its mark.
  if (on && _onClick) {
    _onClick();
  }
}

// The last look

QX_BEHAVIOUR(ClanEmblemFinalShowPopup);
QX_FIELDS(ClanEmblemFinalShowPopup, PopupController, acceptButton, declineButton, closeButton,
          clanEmblemView);

void ClanEmblemFinalShowPopup::OnCreate() {
  // The action is read at the click and not when connecting, so each Init can bring its own.
  acceptButton->onClick.Connect(this, [this] { Dismiss(_onAccept); });
  declineButton->onClick.Connect(this, [this] { Dismiss(_onDecline); });
  if (closeButton) {
    closeButton->onClick.Connect(this, [this] { Dismiss(); });
  }
}

void ClanEmblemFinalShowPopup::Init(Contexts& contexts, const ClanEmblem& emblem, Action onAccept,
                                    Action onDecline) {
  PopupController::Init(contexts);
  _onAccept = std::move(onAccept);
  _onDecline = std::move(onDecline);
  clanEmblemView->Init(contexts, emblem);
  Show();
}

// The constructor

QX_BEHAVIOUR(ClanEmblemConstructPopup);
QX_FIELDS(ClanEmblemConstructPopup, PopupController, closeButton, confirmButton, randomButton,
          title, emblemsSpawn, emblemPrefab, clanEmblemResult, toggleGroup, frontToggle,
          middleToggle, backToggle, _clanEmblemFinalShowPopup);

// Returns a reference, so that the same lookup serves reading a layer and writing it. Middle
// leaves the switch and is the fallback.
std::int32_t& ClanEmblemConstructPopup::LayerOf(ClanEmblem& emblem, EmblemType type) {
  switch (type) {
    case EmblemType::Front:
      return emblem.front;
    case EmblemType::Back:
      return emblem.back;
    case EmblemType::Middle:
      break;
  }
  return emblem.middle;
}

void ClanEmblemConstructPopup::Randomize(ClanEmblem& emblem, const LibClan& rules, Random& random) {
  emblem.back = PickId(rules.emblemBackElements, random);
  emblem.front = PickId(rules.emblemFrontElements, random);
  emblem.middle = PickId(rules.emblemMiddleElements, random);
}

void ClanEmblemConstructPopup::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  confirmButton->onClick.Connect(this, &ClanEmblemConstructPopup::OnConfirm);
  randomButton->onClick.Connect(this, &ClanEmblemConstructPopup::OnRandom);
  const Handle<ClanEmblemConstructPopup> self = this;
  for (EmblemType type : {EmblemType::Front, EmblemType::Middle, EmblemType::Back}) {
    // Each switch is bound once to its own stage; the handle guards against a switch that reports
    // after the popup has gone.
    SwitchOf(type).Init([self, type] {
      if (self) {
        self->SetStage(type);
      }
    });
  }
}

void ClanEmblemConstructPopup::OnDestroy() {
  // The cells belong to the pool and go back to it before the base class tears the popup down.
  ClearCells();
  PopupController::OnDestroy();
}

// The emblem must not be null. It is stored before the other Init runs, which then finds a result
// and does not draw a random one.
void ClanEmblemConstructPopup::Init(Contexts& contexts, Ref<ClanEmblem> emblem,
                                    Complete onComplete) {
  PopupController::Init(contexts);
  result = std::move(emblem);
  clanEmblemResult->Init(contexts, *result);
  Init(contexts, std::move(onComplete));
}

void ClanEmblemConstructPopup::Init(Contexts& contexts, Complete onComplete) {
  PopupController::Init(contexts);
  _onComplete = std::move(onComplete);
  // Random only on the first opening without an emblem. Later openings go on with the last
  // composition, also when it was dismissed without being accepted.
  if (!result) {
    result = MakeRef<ClanEmblem>();
    Randomize(*result, *LibraryOf(contexts).clan, Service<Random>());
  }
  // Each opening starts at the middle layer, wherever the last one stopped.
  curStage = EmblemType::Middle;
  RefreshView();
  Show();
}

PanelDisplayClanSwitch& ClanEmblemConstructPopup::SwitchOf(EmblemType type) const {
  switch (type) {
    case EmblemType::Front:
      return *frontToggle;
    case EmblemType::Back:
      return *backToggle;
    case EmblemType::Middle:
      break;
  }
  return *middleToggle;
}

void ClanEmblemConstructPopup::SetStage(EmblemType stage) {
  if (_drawing || (curStage == stage && SwitchOf(stage).isOn() && !spawned.empty())) {
    return;  // the switch of the stage that is already drawn
  }
  curStage = stage;
  RefreshView();
}

void ClanEmblemConstructPopup::ClearCells() {
  for (const Handle<ClanEmblemImage>& cell : spawned) {
    // A cell may have been destroyed since it was spawned, so its handle is tested first.
    if (cell) {
      stage().pools().Despawn(cell->node());
    }
  }
  spawned.clear();
}

void ClanEmblemConstructPopup::RefreshView() {
  clanEmblemResult->Init(contexts(), *result);
  title->SetTextString(TitleOf(curStage));
  // The cells return to the pool first, and what else hangs under the grid is destroyed after
  // that. In the other order the pooled cells themselves would be destroyed.
  ClearCells();
  emblemsSpawn->DestroyChildren();
  const std::int32_t chosen = LayerOf(*result, curStage);
  const Handle<ClanEmblemConstructPopup> self = this;
  for (const Ref<LibClanEmblemElement>& element : LibraryOf(contexts()).GetEmblems(curStage)) {
    ClanEmblemImage& cell = stage().pools().Spawn(emblemPrefab, *emblemsSpawn);
    // The cell keeps the stage it was drawn for, so its choice goes to that layer whatever the
    // stage is by then.
    const EmblemType type = curStage;
    cell.Init(*element, *toggleGroup, [self, type, id = element->id] {
      if (self) {
        self->Choose(type, id);
      }
    });
    // Must follow the cell's Init, which turns it off. If no element has the chosen id, as with an
    // empty layer, no cell starts out on.
    if (element->id == chosen) {
      cell.ChangeValue(true);
    }
    spawned.push_back(&cell);
  }
  _drawing = true;
  SwitchOf(curStage).ChangeValue(true);
  _drawing = false;
}

// Redraws only the preview; the grid already shows the choice through the cell's own toggle.
void ClanEmblemConstructPopup::Choose(EmblemType type, std::int32_t id) {
  LayerOf(*result, type) = id;
  clanEmblemResult->Init(contexts(), *result);
}

void ClanEmblemConstructPopup::OnRandom() {
  Randomize(*result, *LibraryOf(contexts()).clan, Service<Random>());
  // All three layers changed, so the grid is drawn again to mark the new element. The stage stays
  // the same.
  RefreshView();
}

void ClanEmblemConstructPopup::OnConfirm() {
  // A stage whose layer is still empty cannot be confirmed.
  if (LayerOf(*result, curStage) == kNoEmblemLayer) {
    return;
  }
  switch (curStage) {
    case EmblemType::Middle:
      SetStage(EmblemType::Back);
      break;
    case EmblemType::Back:
      SetStage(EmblemType::Front);
      break;
    case EmblemType::Front: {
      const Handle<ClanEmblemConstructPopup> self = this;
      // Declining has no action here: the constructor stays open at the front layer with its
      // composition kept.
      _clanEmblemFinalShowPopup->Init(contexts(), *result,
                                      [self] {
                                        if (self) {
                                          self->OnAccept();
                                        }
                                      },
                                      {});
      break;
    }
  }
}

void ClanEmblemConstructPopup::OnAccept() {
  // Taken out and cleared before the call, so that one opening can hand over its emblem only once.
  Complete complete = std::move(_onComplete);
  _onComplete = {};
  if (complete) {
    complete(result);
  }
  Hide();
}

}  // namespace qx
