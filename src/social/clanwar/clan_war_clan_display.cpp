/*
 * Fills one clan's card from the war data and passes a tap to the action last given to Init. The
 * status is worked out once per Init, so a mark whose end passes stays on the card until the next
 * Init.
 */
#include "social/clanwar/clan_war_clan_display.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {

QX_BEHAVIOUR(ClanWarClanDisplay);
QX_FIELDS(ClanWarClanDisplay, Behaviour, _button, _emblem, _nameText, _membersText, _pointsText,
          _statusText);

void ClanWarClanDisplay::OnCreate() {
  if (_button) {
    _button->onClick.Connect(this, [this] {
      // The copy keeps the action alive while it runs, even if it leads to an Init of this card
      // that replaces _onTap.
      if (Action tap = _onTap) {
        tap();
      }
    });
  }
}

const char* ClanWarClanDisplay::StatusKey(const ClanWarClanInfo& clan, std::int64_t now) {
  // A mark lapses at the very moment of its end: with now at 1000, a destruction ending at 1000
  // and an attack ending at 1500, the attacked key is returned.
  return clan.destroyedEndDate > now  ? "str_clan_war_destroyed"
         : clan.attackedEndDate > now ? "str_clan_war_attacked"
         : clan.shieldEndDate > now   ? "str_clan_war_shielded"
                                      : nullptr;
}

void ClanWarClanDisplay::Init(Contexts& contexts, const ClanWarClanInfo& clan, Action onTap) {
  _onTap = std::move(onTap);
  _emblem->Init(contexts, clan.emblem ? *clan.emblem : ClanEmblem{});
  _nameText->SetText(std::string(clan.name));
  _membersText->SetText(std::to_string(clan.users.count()) + "/" +
                        std::to_string(LibraryOf(contexts).clan->maxPlayers));
  if (_pointsText) {
    _pointsText->SetNumber(clan.points);
  }
  const char* status = StatusKey(clan, TimeUtils::ToUnix(TimeUtils::ServerNow()));
  _statusText->SetActive(status != nullptr);
  if (status) {
    _statusText->SetTextString(status);
  }
}

}  // namespace qx
