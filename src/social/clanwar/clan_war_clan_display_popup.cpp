/*
 * Shows one clan's airship from the war data: Fill looks the clan up by _clanId, draws its card
 * and action buttons, and gives the scroll the callbacks that its rows bind to. Init runs Fill,
 * and so does a war update while the war lasts, which is how a removal becomes visible. Attacks
 * and removals are server requests whose replies work through the contexts, and the attack's reply
 * checks its handle before touching the popup, which may be gone by then.
 */
#include "social/clanwar/clan_war_clan_display_popup.h"

#include "battle/core/defenders.h"
#include "battle/net/network_controller.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan.h"
#include "data/rest/clan_rules.h"
#include "data/rest/clan_war.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/collection/defender_info_popup.h"
#include "meta/collection/defender_views.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_war_clan_display.h"
#include "social/clanwar/clan_war_clan_display_input.h"
#include "social/clanwar/clan_war_clan_display_select_view.h"
#include "social/clanwar/clan_war_clan_repair_info_view.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {}  // namespace

QX_BEHAVIOUR(ClanWarDefenceRow);
QX_FIELDS(ClanWarDefenceRow, Widget, _nameText, _defenders, _removeButton);

void ClanWarDefenceRow::OnCreate() {
  _removeButton->onClick.Connect(this, [this] {
    if (auto remove = _remove) {
      remove(_index);
    }
  });
}

// Keeps what Bind needs later: Bind reads _contexts and _set, so it has to follow this call
// whenever the row is given another line.
void ClanWarDefenceRow::Init(Contexts& contexts, const Ref<ClanWarDefenderSetData>& set, int index,
                             const Rect& rect) {
  DynamicScrollItem::Init(contexts, set, index, rect);
  _contexts = &contexts;
  _set = set;
  _index = index;
}

// Draws the row from the stored line and takes over the popup's callbacks. The clan in the actions
// must be set, as it is read without a check, while the line itself may be null and then leaves
// the row without name and defenders.
void ClanWarDefenceRow::Bind(const ClanWarDefenceActions& actions, int index) {
  // The line holds only the user's id, so the name comes from the clan's members; a user who is
  // not among them gets an empty name.
  const auto user = actions.clan->users.Find(
      [&](const auto& u) { return u && _set && u->userId == _set->userId; });
  _nameText->SetText(user ? std::string(user->name) : std::string());
  const bool own = RestOf(*_contexts).UserId == (_set ? _set->userId : String());
  // A copy of the callback goes into each slot, so a later tap does not depend on the actions
  // passed here by reference.
  const auto show = actions.showDefender;
  for (int i = 0; i < _defenders.count(); ++i) {
    const bool placed = _set && i < _set->defenders.count() && _set->defenders[i];
    _defenders[i]->SetActive(placed);
    if (placed) {
      _defenders[i]->Init(*_contexts, _set->defenders[i], i, /*hide=*/false, own,
                          [show](int, const Ref<ClanWarDefender>& defender) {
                            // Id 0 stands for an empty place, which has no defender to show.
                            if (show && defender && defender->id != 0) {
                              show(defender);
                            }
                          });
    }
  }
  _remove = actions.remove;
  _removeButton->SetActive(actions.mayRemove && actions.mayRemove(index));
}

QX_BEHAVIOUR(ClanWarDefenceScroll);

// The base call comes first because Bind relies on the data that the row's Init stores. The
// scroll's actions must be assigned before its Init, or the rows would bind to empty or outdated
// callbacks.
void ClanWarDefenceScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                      bool firstPass) {
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
  GetItem(index)->Bind(actions, index);
}

QX_BEHAVIOUR(ClanWarClanDisplayPopup);
QX_FIELDS(ClanWarClanDisplayPopup, ClanWarPopup, _closeButton, _display, _input, _emptyText,
          _defence, _selectView, _repairView, _defenderInfo);

void ClanWarClanDisplayPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void ClanWarClanDisplayPopup::Init(Contexts& contexts, String clanId) {
  PopupController::Init(contexts);
  _clanId = std::move(clanId);
  _attacking = false;
  // Show goes before Fill because Fill dismisses the popup when the clan is not found; in the
  // other order, Show would come after the dismissal.
  Show();
  Fill();
}

void ClanWarClanDisplayPopup::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>& value) {
  if (!value || value->state != ClanWarState::WAR) {
    Dismiss();
    return;
  }
  Fill();
}

bool ClanWarClanDisplayPopup::IsOwn() const {
  return contexts().profile.clanCurrent().clanId == _clanId;
}

void ClanWarClanDisplayPopup::Fill() {
  Contexts& contexts = this->contexts();
  // The clan is looked up anew on each Fill, so _clan does not stay at the data of an earlier war
  // update.
  _clan = ProfileExtension::GetClanInfo(contexts.profile, _clanId);
  if (!_clan) {
    Dismiss();
    return;
  }
  _display->Init(contexts, *_clan);
  const bool own = IsOwn();
  const Handle<ClanWarClanDisplayPopup> self = this;
  _input->Init(contexts, *_clan, own,
               {.attack =
                    [self] {
                      if (self) {
                        self->Attack();
                      }
                    },
                .place =
                    [self] {
                      if (self) {
                        self->_selectView->Init(self->contexts());
                      }
                    },
                .repair =
                    [self] {
                      if (self) {
                        self->_repairView->Init(self->contexts());
                      }
                    }});

  // A row for each line that is there; the server knows a line by its place in the whole list.
  const auto sets = Where(_clan->defenders, [](const auto& set) { return set != nullptr; });
  // Maps each row to its place in the server's list. With defenders A, null, B the rows are A and
  // B and the places 0 and 2, so removing row 1 sends 2.
  List<int> places = List<int>::Empty();
  for (const Ref<ClanWarDefenderSetData>& set : sets) {
    places.push_back(_clan->defenders.IndexOf(set));
  }
  _emptyText->SetActive(sets.empty());
  const String userId = RestOf(contexts).UserId;
  const bool leader =
      own && ClanRules::RemovesAnyDefenders(ClanExtension::OwnRole(contexts.profile));
  const Ref<ClanWarClanInfo> clan = _clan;
  // The callbacks hold copies of the rows, places and rights from this Fill, so a row index is
  // checked against the same list it was drawn from. The next Fill replaces them all together.
  _defence->actions = {
      .clan = clan,
      .mayRemove =
          [own, leader, sets, userId](int row) {
            // A leader may remove any line of the own clan, another member just their own; on
            // another clan's airship nobody may remove one.
            return own && row < sets.count() && (leader || sets[row]->userId == userId);
          },
      .remove =
          [self, places](int row) {
            if (self && row < places.count()) {
              self->OnDeleteUser(places[row]);
            }
          },
      .showDefender =
          [self](const Ref<ClanWarDefender>& defender) {
            if (self) {
              self->ShowDefender(defender);
            }
          },
  };
  _defence->Init(contexts, sets);
}

void ClanWarClanDisplayPopup::ShowDefender(const Ref<ClanWarDefender>& defender) {
  Contexts& contexts = this->contexts();
  // Searches the player's own collection, whoever placed the defender. An owned one opens with the
  // player's profile of it, one that is not owned opens from the library, and an id found in
  // neither opens nothing.
  const auto owned = contexts.profile.defenders().defenders.Find(
      [&](const Ref<DefenderProfile>& d) { return d && d->lib && d->lib->id == defender->id; });
  if (owned) {
    const Handle<ClanWarClanDisplayPopup> self = this;
    _defenderInfo->Init(
        contexts, owned, [] {},
        [self] {
          if (self) {
            self->Dismiss();
          }
        });
  } else if (const auto lib = LibraryOf(contexts).GetDefender(defender->id)) {
    _defenderInfo->Init(contexts, lib);
  }
}

void ClanWarClanDisplayPopup::Attack() {
  // The block is checked again here because the button shows the state of the last Fill.
  // _attacking keeps a second tap from sending another request before the reply is in.
  if (_attacking || IsOwn() || ClanWarsUI::ActionBlock(contexts()) != ClanWarsUI::Block::None) {
    return;
  }
  _attacking = true;
  Contexts* contexts = &this->contexts();
  const Handle<ClanWarClanDisplayPopup> self = this;
  const String clanId = _clanId;
  RestOf(*contexts).ClanWarSiegeTryAttack(
      clanId, [contexts, self, clanId](const Ref<ClanWarSiegeTryAttackRes>& res) {
        // The flag is cleared before the result is looked at, so the player can try again after a
        // refusal.
        if (self) {
          self->_attacking = false;
        }
        if (!res || !res->result || !res->defence) {
          SharedUI().notification->Init("str_clan_war_attack_refused");
          return;
        }
        // The empty places and the beaten defenders stay out of the battle.
        const List<Ref<ClanWarDefender>> placed = res->defence->defenders;
        const String besieged = res->defence->userId;
        // The routine runs on the bootstrap controller because this popup is dismissed just below.
        // The battle start is handed to the war refresh as its callback, with copies of the ids
        // and defenders, so it needs nothing from the popup.
        BootstrapController::Instance().StartRoutine(
            RestOf(*contexts).ClanWarGetInfoAsync([contexts, clanId, besieged, placed] {
              contexts->network.networkController().value->StartSiegeBattle(
                  LibraryOf(*contexts).clan->war->siegeBattleId, clanId, besieged,
                  DefendersExtension::GetDefenders(*contexts, placed), /*mirror=*/false);
            }));
        if (self) {
          self->Dismiss();
        }
      });
}

// Takes the place in the clan's whole defender list, not the row's index; the remove callback in
// Fill translates one into the other.
void ClanWarClanDisplayPopup::OnDeleteUser(int index) {
  Contexts* contexts = &this->contexts();
  RestOf(*contexts).ClanWarRemoveDefenders(
      index, [contexts](const Ref<ClanWarRemoveDefendersRes>& res) {
        if (!res || !res->result) {
          SharedUI().notification->Init("str_clan_war_remove_refused");
          return;
        }
        // The row is not taken out here. The war is fetched again, and Fill redraws the rows when
        // the update reaches OnClanWarInfo.
        BootstrapController::Instance().StartRoutine(RestOf(*contexts).ClanWarGetInfoAsync());
      });
}

}  // namespace qx
