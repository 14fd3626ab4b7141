/*
 * Lets the player fill the places of the own defence line and sends the result to the server.
 * _picked is the one source of what is shown: Init loads it from the line already in the war, Pick
 * and Unpick change it, and Redraw rebuilds places, cards and buttons from it. ChekAndSet sends
 * it, and on success fetches the war again and closes the view.
 */
#include "social/clanwar/clan_war_clan_display_select_view.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_defender.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/player/tower_profile.h"
#include "data/rest/clan_war.h"
#include "engine/ui/button.h"
#include "meta/collection/defender_info_popup.h"
#include "meta/collection/defender_views.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_extension.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(ClanWarDefenderPick);
QX_FIELDS(ClanWarDefenderPick, Behaviour, _card, _pickButton, _placedMark);

void ClanWarDefenderPick::OnCreate() {
  _pickButton->onClick.Connect(this, [this] {
    // The copy is needed: picking leads to Redraw, which calls Init on this same card and replaces
    // _onPick while the action is still running.
    if (Action pick = _onPick) {
      pick();
    }
  });
}

// The defender and its library entry must both be set, as they are read without a check; Redraw
// passes just those that have an entry.
void ClanWarDefenderPick::Init(Contexts& contexts, const Ref<DefenderProfile>& defender,
                               bool placed, bool roomLeft, Action onShow, Action onPick) {
  _onPick = std::move(onPick);
  _card->Init(contexts, Share(ClanWarDefender{.id = defender->lib->id, .level = defender->level}),
              0, /*me=*/true, [show = std::move(onShow)](int, bool, const auto&) {
                if (show) {
                  show();
                }
              });
  // A placed defender shows the mark in place of the button. One not yet placed keeps its button,
  // greyed out when no place is free.
  _pickButton->SetActive(!placed);
  _pickButton->SetInteractable(roomLeft);
  _placedMark->SetActive(placed);
}

QX_BEHAVIOUR(ClanWarClanDisplaySelectView);
QX_FIELDS(ClanWarClanDisplaySelectView, PopupController, _closeButton, _setButton, _places, _owned,
          _noDefendersText, _defenderInfo);

void ClanWarClanDisplaySelectView::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _setButton->onClick.Connect(this, &ClanWarClanDisplaySelectView::ChekAndSet);
}

void ClanWarClanDisplaySelectView::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  _sending = false;
  _picked = List<std::int32_t>::Empty();
  const ProfileContext& profile = contexts.profile;
  const auto war = ClanExtension::WarOf(profile);
  const auto clan =
      war ? ProfileExtension::GetClanInfo(profile, profile.clanCurrent().clanId) : nullptr;
  // The choice starts from the player's own line in the war, so opening the view and confirming at
  // once sends the same defenders again.
  const auto mine = clan ? clan->defenders.Find([&](const auto& set) {
    return set && set->userId == RestOf(contexts).UserId;
  })
                         : nullptr;
  // Gives _picked one entry for each place, however short the saved line is. If there were four
  // places, a saved line of 12, null, 30 would become 12, 0, 30, 0.
  for (int i = 0; i < kClanWarDefenderPlaces; ++i) {
    const bool placed = mine && i < mine->defenders.count() && mine->defenders[i];
    _picked.push_back(placed ? mine->defenders[i]->id : 0);
  }
  Redraw();
  Show();
}

// Draws everything again after a change, since one pick affects the place, the picked card and,
// once the last place is taken, the buttons of all other cards.
void ClanWarClanDisplaySelectView::Redraw() {
  Contexts& contexts = this->contexts();
  const Handle<ClanWarClanDisplaySelectView> self = this;
  for (int i = 0; i < _places.count(); ++i) {
    _places[i]->SetActive(i < _picked.count());
    if (i < _picked.count()) {
      // _picked holds ids without levels, so each place is given level 1 whatever level the
      // player's defender has.
      _places[i]->Init(contexts, Share(ClanWarDefender{.id = _picked[i], .level = 1}), i,
                       /*hide=*/false, /*my=*/true, [self](int place, const auto&) {
                         if (self) {
                           self->Unpick(place);
                         }
                       });
    }
  }
  const auto owned = Present(contexts.profile.defenders().defenders);
  _noDefendersText->SetActive(owned.empty());
  // A 0 among the picks is a free place, so finding one means that there is room.
  const bool roomLeft = _picked.IndexOf(0) >= 0;
  for (int i = 0; i < _owned.count(); ++i) {
    // A defender without a library entry leaves its card hidden and does not move the later ones
    // up. Owned defenders beyond the last card are not shown.
    const bool shown = i < owned.count() && owned[i]->lib;
    _owned[i]->SetActive(shown);
    if (shown) {
      const Ref<DefenderProfile> defender = owned[i];
      const int id = defender->lib->id;
      _owned[i]->Init(
          contexts, defender, _picked.IndexOf(id) >= 0, roomLeft,
          [self, defender] {
            if (self) {
              self->ShowDefender(defender);
            }
          },
          [self, id] {
            if (self) {
              self->Pick(id);
            }
          });
    }
  }
  _setButton->SetInteractable(_picked.FindIndex([](int id) { return id != 0; }) >= 0);
}

void ClanWarClanDisplaySelectView::Pick(int id) {
  // Fills the first free place: picking 7 with 12, 0, 30, 0 gives 12, 7, 30, 0. A defender already
  // placed, or a full line, changes nothing, so no id is placed twice.
  const int free = _picked.IndexOf(0);
  if (_picked.IndexOf(id) >= 0 || free < 0) {
    return;
  }
  _picked[free] = id;
  Redraw();
}

// An upgrade shows on the card's pieces at once; the way to the shop leaves the choice.
void ClanWarClanDisplaySelectView::ShowDefender(const Ref<DefenderProfile>& defender) {
  const Handle<ClanWarClanDisplaySelectView> self = this;
  _defenderInfo->Init(
      contexts(), defender,
      [self] {
        if (self) {
          self->Redraw();
        }
      },
      [self] {
        if (self) {
          self->Dismiss();
        }
      });
}

void ClanWarClanDisplaySelectView::Unpick(int place) {
  if (place >= 0 && place < _picked.count()) {
    // The place is emptied without moving the others, so the remaining defenders keep their
    // positions and the next pick fills the first gap.
    _picked[place] = 0;
    Redraw();
  }
}

void ClanWarClanDisplaySelectView::ChekAndSet() {
  // Repeats the test behind the button's state, and ignores a tap while an earlier request is
  // still waiting for its reply.
  if (_sending || _picked.FindIndex([](int id) { return id != 0; }) < 0) {
    return;
  }
  _sending = true;
  Contexts* contexts = &this->contexts();
  const Handle<ClanWarClanDisplaySelectView> self = this;
  RestOf(*contexts).ClanWarSetDefenders(
      _picked, [contexts, self](const Ref<ClanWarSetDefendersRes>& res) {
        if (self) {
          // Cleared on a refusal too, as the view then stays open with the choice intact and can
          // send it again.
          self->_sending = false;
        }
        if (!res || !res->result) {
          SharedUI().notification->Init("str_clan_war_defenders_refused");
          return;
        }
        BootstrapController::Instance().StartRoutine(RestOf(*contexts).ClanWarGetInfoAsync());
        if (self) {
          self->Dismiss();
        }
      });
}

}  // namespace qx
