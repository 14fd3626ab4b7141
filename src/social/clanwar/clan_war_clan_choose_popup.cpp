/*
 * Offers the war's clans other than the player's own and hands the id of the tapped one to the
 * caller's action. Init stores that action and fills the cards; a later war update refills them,
 * or closes the popup once there is no war in progress.
 */
#include "social/clanwar/clan_war_clan_choose_popup.h"

#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "profile/profile_support.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_war_clan_display.h"

namespace qx {

QX_BEHAVIOUR(ClanWarClanChoosePopup);
QX_FIELDS(ClanWarClanChoosePopup, ClanWarPopup, _closeButton, _clans);

void ClanWarClanChoosePopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
}

void ClanWarClanChoosePopup::Init(Contexts& contexts, ChooseAction onChoose) {
  PopupController::Init(contexts);
  _onChoose = std::move(onChoose);
  Fill();
  Show();
}

void ClanWarClanChoosePopup::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>& value) {
  if (!value || value->state != ClanWarState::WAR) {
    Dismiss();
    return;
  }
  Fill();
}

void ClanWarClanChoosePopup::Fill() {
  Contexts& contexts = this->contexts();
  const ProfileContext& profile = contexts.profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  const String ownId = ClanExtension::OwnClanId(profile);
  const List<Ref<ClanWarClanInfo>> others =
      war ? Where(war->clans, [&](const auto& clan) { return clan && clan->clanId != ownId; })
          : List<Ref<ClanWarClanInfo>>::Empty();
  const Handle<ClanWarClanChoosePopup> self = this;
  // Cards without a clan hide, and clans beyond the last card are not shown: with three cards and
  // two other clans, the third card stays dark.
  for (int i = 0; i < _clans.count(); ++i) {
    const bool shown = i < others.count();
    _clans[i]->SetActive(shown);
    if (shown) {
      const String clanId = others[i]->clanId;
      _clans[i]->Init(contexts, *others[i], [self, clanId] {
        if (self) {
          self->Choose(clanId);
        }
      });
    }
  }
}

void ClanWarClanChoosePopup::Choose(const String& clanId) {
  // The callback owns the action and its own copy of the id, so it needs nothing from the popup
  // when it runs.
  Dismiss([choose = std::move(_onChoose), clanId] {
    if (choose) {
      choose(clanId);
    }
  });
}

}  // namespace qx
