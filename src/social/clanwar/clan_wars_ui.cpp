/*
 * Draws the clan-war page from the war record in the profile and decides which popup comes before
 * it. Open() either waits for the results popup or goes straight to ShowPage(), which activates
 * the node, draws it, and then plays the intro or opens the info popup. While the page is enabled
 * it listens to the war record, and each change leads through OnClanWarInfo() to Refresh(). The
 * static block methods read only the contexts, so they also work without a page. Popups answer
 * later, so their callbacks hold a handle to the page and test it before use.
 */
#include "social/clanwar/clan_wars_ui.h"

#include "core/global_extension.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/chest_info_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_war_buffs_panel.h"
#include "social/clanwar/clan_war_clan_choose_popup.h"
#include "social/clanwar/clan_war_clan_display.h"
#include "social/clanwar/clan_war_clan_display_popup.h"
#include "social/clanwar/clan_war_duel_popup.h"
#include "social/clanwar/clan_war_info_popup.h"
#include "social/clanwar/clan_war_info_results_popup.h"
#include "social/clanwar/clan_war_rules.h"
#include "social/clanwar/clan_war_scene_stage.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/refresh_timer_view.h"
#include "ui/framework/status_views.h"
#include "ui/framework/time_utils.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

constexpr float kSpentFuelAlpha = 0.25f;

}  // namespace

QX_BEHAVIOUR(ClanWarRewardView);
QX_FIELDS(ClanWarRewardView, Behaviour, _button, _icon, _check, _label);

void ClanWarRewardView::OnCreate() {
  _button->onClick.Connect(this, &ClanWarRewardView::Preview);
}

void ClanWarRewardView::InitCheckpoint(Contexts& contexts, const LibClanWarCheckpoint& checkpoint,
                                       int points, int maxPoints) {
  const bool reached = ClanWarRules::IsReached(checkpoint, points, maxPoints);
  _check->SetActive(reached);
  _label->SetNumber(ClanWarRules::CheckpointLabel(checkpoint, maxPoints));
  InitReward(contexts, checkpoint.reward.get());
}

// The check is switched off here because the same view may have been a reached checkpoint before:
// which view holds the prize depends on the number of checkpoints in the stage.
void ClanWarRewardView::InitPrize(Contexts& contexts, const LibCurrency* reward) {
  _check->SetActive(false);
  _label->SetText(Localize("str_clan_war_main_prize"));
  InitReward(contexts, reward);
}

void ClanWarRewardView::SetPreview(ChestInfoPopup* popup) {
  _preview = popup;
}

// A place without a reward, or with a chest that the game data lacks, shows no chest.
void ClanWarRewardView::InitReward(Contexts& contexts, const LibCurrency* reward) {
  _contexts = &contexts;
  // Cleared before the lookup, so that a view drawn again for a reward without a chest does not
  // preview the earlier one. Preview() takes 0 as nothing to show.
  _chest = 0;
  _count = reward ? reward->value : 0;
  const Ref<LibChest> chest = reward ? LibraryOf(contexts).GetChest(reward->id) : nullptr;
  _icon->SetActive(chest != nullptr);
  if (chest) {
    _icon->SetSprite(SpritesAsset::GetSprite(chest->iconFront));
    _chest = chest->id;
  }
}

void ClanWarRewardView::Preview() {
  if (_preview && _contexts && _chest != 0) {
    _preview->Init(*_contexts, _chest, _count, ChestSource::OTHER, nullptr, 0, /*buttons=*/false,
                   /*close=*/true);
  }
}

QX_BEHAVIOUR(ClanWarClanView);
QX_FIELDS(ClanWarClanView, Behaviour, _button, _emblem, _nameText, _pointsText, _statusText,
          _ownMark);

void ClanWarClanView::OnCreate() {
  // Connected once, and it reads _onTap at the moment of the tap. Init() can therefore swap the
  // action on every redraw without adding a second listener.
  _button->onClick.Connect(this, [this] {
    if (_onTap) {
      _onTap();
    }
  });
}

void ClanWarClanView::Init(Contexts& contexts, const Ref<ClanWarClanInfo>& clan, bool own,
                           Action onTap) {
  _onTap = std::move(onTap);
  _emblem->Init(contexts, clan->emblem ? *clan->emblem : ClanEmblem{});
  _nameText->SetText(std::string(clan->name));
  _pointsText->SetNumber(clan->points);
  _ownMark->SetActive(own);
  // Worked out from the server's time at this redraw. A null key means that the clan has no mark
  // to name, and the label is hidden.
  const char* status =
      ClanWarClanDisplay::StatusKey(*clan, TimeUtils::ToUnix(TimeUtils::ServerNow()));
  _statusText->SetActive(status != nullptr);
  if (status) {
    _statusText->SetTextString(status);
  }
}

QX_BEHAVIOUR(ClanWarsUI);
QX_FIELDS(ClanWarsUI, MenuBaseUI, backButton, infoButton, duelButton, siegeButton, duelIcon,
          stageText, bonusText, pointsText, blockText, stateTimer, fuelIcons, progressBar,
          checkpoints, buffsPanel, sceneStage, clanViews, duelPopup, infoPopup, resultsPopup,
          displayPopup, choosePopup, introPopup, chestInfoPopup);

bool ClanWarsUI::ResultsFirst(const ProfileContext& profile) {
  // A war counts as tracked when its id is the stored one, or when it has no previous war, whose
  // results would have to be shown. With 7 stored, war 8 after war 7 gives true and the results
  // come first; once 8 is stored, the same war gives false. A null war or the state NONE gives
  // true whatever is stored.
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  const bool tracked = war && (war->warId == profile.clanWarTrack().value || !war->prevWar ||
                               war->prevWar->warId == 0);
  return !war || war->state == ClanWarState::NONE || !tracked;
}

ClanWarsUI::Block ClanWarsUI::ActionBlock(const Contexts& contexts) {
  const ProfileContext& profile = contexts.profile;
  const LibClanWar& war = *LibraryOf(contexts).clan->war;
  // The cooldown is tested before the fuel, so a player held by both is told of the cooldown. It
  // is passed over when the rules set no minutes or the player has no clan, and hasClanCurrent()
  // must stay ahead of the read of clanCurrent().
  if (war.joinCooldownMinutes > 0 && profile.hasClanCurrent() &&
      TimeUtils::TimeLeft(ClanWarRules::JoinCooldownEnd(war, profile.clanCurrent().joinDate)) >
          TimeSpan()) {
    return Block::Cooldown;
  }
  return ClanWarRules::FuelLeft(contexts) > 0 ? Block::None : Block::NoFuel;
}

// For Cooldown it reads clanCurrent() without a test, so the block must come from ActionBlock(),
// which has made sure of the clan. `siege` changes the text of NoFuel alone.
std::string ClanWarsUI::BlockText(const Contexts& contexts, Block block, bool siege) {
  const LibClanWar& war = *LibraryOf(contexts).clan->war;
  switch (block) {
    case Block::None:
      return {};
    case Block::Cooldown: {
      const DateTime end =
          ClanWarRules::JoinCooldownEnd(war, contexts.profile.clanCurrent().joinDate);
      return Localize("str_clan_war_join_cooldown", ClanWarRules::JoinCooldownHours(war),
                      FormatUtils::Countdown(TimeUtils::TimeLeft(end)));
    }
    case Block::NoFuel:
      return Localize(siege ? "str_no_fuels_full_info" : "str_no_fuels");
  }
  return {};
}

Routine ClanWarsUI::CountCooldown(const Contexts* contexts, Handle<Label> text, bool siege) {
  // The block is worked out anew each second, so leaving the clan ends the count as surely as the
  // time running out. The label's handle is tested first, since the label may go while the routine
  // sleeps.
  while (text && ActionBlock(*contexts) == Block::Cooldown) {
    text->SetText(BlockText(*contexts, Block::Cooldown, siege));
    co_await Seconds(1);
  }
}

void ClanWarsUI::OnCreate() {
  backButton->onClick.Connect(this, &ClanWarsUI::Close);
  infoButton->onClick.Connect(this, [this] { infoPopup->Init(*_contexts, {}, false); });
  duelButton->onClick.Connect(this, [this] { duelPopup->Init(*_contexts); });
  siegeButton->onClick.Connect(this, [this] {
    const Handle<ClanWarsUI> self = this;
    choosePopup->Init(*_contexts, [self](const String& clanId) {
      if (self) {
        self->displayPopup->Init(*self->_contexts, clanId);
      }
    });
  });
}

void ClanWarsUI::Init(Contexts& contexts) {
  _contexts = &contexts;
}

void ClanWarsUI::OnEnable() {
  MenuBaseUI::OnEnable();
  _contexts = &Contexts::sharedInstance();
  _contexts->profile.clanWarInfoEntity()->AddClanWarInfoListener(this);
}

void ClanWarsUI::OnDisable() {
  MenuBaseUI::OnDisable();
  Contexts::sharedInstance().profile.clanWarInfoEntity()->RemoveClanWarInfoListener(this);
}

void ClanWarsUI::OnActive(bool active) {
  MenuBaseUI::OnActive(active);
  _active = active;
}

bool ClanWarsUI::isOpen() const {
  return node().activeSelf();
}

void ClanWarsUI::Open(Action onClose) {
  // The action is stored before the paths part, so it is in place whether the page shows now or
  // after the results popup.
  _contexts = &Contexts::sharedInstance();
  _onClose = std::move(onClose);
  if (!ResultsFirst(_contexts->profile)) {
    ShowPage();
    return;
  }
  const Handle<ClanWarsUI> self = this;
  resultsPopup->Init(*_contexts, [self] {
    if (self) {
      self->ShowPage();
    }
  });
}

void ClanWarsUI::Close() {
  // The page is hidden before the action runs, so the action already finds isOpen() false.
  SetActive(false);
  if (Action onClose = std::move(_onClose)) {
    onClose();
  }
}

void ClanWarsUI::ShowPage() {
  // Looked up again because the results popup may have stood in between, and a war may still not
  // be there when it ends.
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(_contexts->profile);
  if (!war || war->state == ClanWarState::NONE) {
    return;
  }
  // Activation comes before the drawing: Refresh() returns at once while the page is not open.
  SetActive(true);
  Refresh();
  // Read before the intro, whose callback overwrites the stored day.
  const int shownDay = _contexts->profile.clanWarBaseInfo().warDayIndex;
  PlayIntroIfDue();
  // On a first visit the flag is still down while the intro plays, so the info popup does not open
  // over it. Later it opens once for a new day: with day 1 stored and the war at day 2 it opens
  // and 2 is saved, and the next opening on day 2 skips it.
  if (_contexts->profile.clanWarIntroShowed().value && shownDay != war->dayIndex) {
    infoPopup->Init(*_contexts, {}, false);
    StoreShownWar(/*save=*/true);
  }
}

void ClanWarsUI::PlayIntroIfDue() {
  if (_contexts->profile.clanWarIntroShowed().value) {
    return;
  }
  const Handle<ClanWarsUI> self = this;
  introPopup->Init(*_contexts, [self] {
    if (!self) {
      return;
    }
    // Raised when the intro calls back, not when it starts, so an intro that never gets there is
    // due again at the next opening. It goes before StoreShownWar(), whose save then includes it.
    self->_contexts->profile.ReplaceClanWarIntroShowed(true);
    self->StoreShownWar(/*save=*/true);
  });
}

// Without `save` the war and day change in memory only; the badges are refreshed either way.
void ClanWarsUI::StoreShownWar(bool save) {
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(_contexts->profile);
  if (!war) {
    return;
  }
  _contexts->profile.ReplaceClanWarBaseInfo(war->warId, war->dayIndex);
  if (save) {
    ProfileExtension::Save(*_contexts);
  }
  GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::CLAN_WAR);
}

void ClanWarsUI::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>& value) {
  if (!isOpen()) {
    return;
  }
  if (!value || value->state == ClanWarState::NONE) {
    Close();
    return;
  }
  // A record that arrives while the page is open counts as seen, so a day that begins now does not
  // bring up the info popup at the next opening. Before the intro has been seen nothing is stored.
  if (_contexts->profile.clanWarIntroShowed().value) {
    StoreShownWar(/*save=*/false);
  }
  Refresh();
}

void ClanWarsUI::Refresh() {
  _contexts = &Contexts::sharedInstance();
  // The three methods below dereference the war without a test and rely on this one.
  if (!isOpen() || !ClanExtension::WarOf(_contexts->profile)) {
    return;
  }
  RefreshInfo();
  RefreshClanInfo();
  RefreshClans();
}

void ClanWarsUI::RefreshInfo() {
  const ClanWarInfo& war = *ClanExtension::WarOf(_contexts->profile);
  // An index outside the list, or a battle that the library lacks, leaves the icon as it was.
  if (war.duelBattleIndex >= 0 && war.duelBattleIndex < war.duelBattleIds.count()) {
    if (const auto battle =
            LibraryOf(*_contexts).GetBattle(war.duelBattleIds[war.duelBattleIndex])) {
      duelIcon->SetSprite(SpritesAsset::GetSprite(battle->icon));
    }
  }
  // The day index starts at 0, so index 0 is shown as day 1.
  stageText->Set("str_clan_war_stage", war.stage, war.dayIndex + 1);
  stateTimer->SetType(RefreshTimerType::CLAN_WARS_STATE);
  const Block block = ActionBlock(*_contexts);
  // Each redraw ends the earlier countdown before it may start another; otherwise several routines
  // would write to one label.
  _cooldown.Stop();
  const bool duelOpen = war.duelState == ClanWarDuelState::OPEN;
  duelButton->SetInteractable(block == Block::None && duelOpen);
  // One label serves both reasons, and a block goes before a closed duel. The duel button needs
  // both out of the way.
  blockText->SetActive(block != Block::None || !duelOpen);
  if (block != Block::None) {
    blockText->SetText(BlockText(*_contexts, block, /*siege=*/false));
  } else if (!duelOpen) {
    blockText->SetText(Localize("str_clan_war_duel_closed"));
  }
  if (block == Block::Cooldown) {
    _cooldown = StartRoutine(EndCooldown());
  }
}

Routine ClanWarsUI::EndCooldown() {
  co_await CountCooldown(_contexts, blockText, /*siege=*/false);
  ProfileContext& profile = _contexts->profile;
  // Keep this last: the replacement reaches OnClanWarInfo(), and the redraw that follows stops
  // _cooldown, which is this routine.
  profile.ReplaceClanWarInfo(profile.clanWarInfo().value);
}

void ClanWarsUI::RefreshClanInfo() {
  const ProfileContext& profile = _contexts->profile;
  const ClanWarInfo& war = *ClanExtension::WarOf(profile);
  const LibClanWar& rules = *LibraryOf(*_contexts).clan->war;
  const int fuel = ClanWarRules::FuelLeft(*_contexts);
  const int allowance = ClanWarRules::FuelLeft(*LibraryOf(*_contexts).clan,
                                               ProfileExtension::IsClanPremium(profile), 0);
  // Icons past the allowance are hidden, and spent ones stay but fade. With five icons, an
  // allowance of 3 and 1 fuel left, icon 0 is opaque, icons 1 and 2 are faded, and icons 3 and 4
  // are hidden.
  for (int i = 0; i < fuelIcons.count(); ++i) {
    fuelIcons[i]->SetActive(i < allowance);
    fuelIcons[i]->SetColor(i < fuel ? Color::White() : Color{1, 1, 1, kSpentFuelAlpha});
  }
  // Empty entries are skipped, and a player whose clan is not among the war's clans is shown 0
  // points.
  const auto own = war.clans.Find(
      [&](const auto& c) { return c && c->clanId == ClanExtension::OwnClanId(profile); });
  const int points = own ? own->points : 0;
  const int stagePoints = ClanWarRules::StagePoints(rules, war.stage);
  progressBar->Set(static_cast<float>(points), static_cast<float>(stagePoints));
  pointsText->Set("str_clan_war_points", points);
  const auto& stageCheckpoints = ClanWarRules::Checkpoints(rules, war.stage);
  // The prize takes the first view after the checkpoints. With 3 checkpoints and 5 views, views 0
  // to 2 are checkpoints, view 3 is the prize and view 4 is hidden; with only 3 views the prize
  // has no place.
  for (int i = 0; i < checkpoints.count(); ++i) {
    ClanWarRewardView& view = *checkpoints[i];
    const bool checkpoint = i < stageCheckpoints.count();
    const bool prize = i == stageCheckpoints.count() && !rules.rewards.empty();
    view.SetActive(checkpoint || prize);
    view.SetPreview(chestInfoPopup.get());
    if (checkpoint) {
      view.InitCheckpoint(*_contexts, *stageCheckpoints[i], points, stagePoints);
    } else if (prize) {
      view.InitPrize(*_contexts, rules.rewards[0] ? rules.rewards[0]->reward.get() : nullptr);
    }
  }
  bonusText->Set("str_clan_war_bonus", ClanWarRules::DayBonusPercent(rules, war.dayIndex));
  const auto user =
      ClanWarRules::OwnUser(war, ClanExtension::OwnClanId(profile), RestOf(*_contexts).UserId);
  List<std::int32_t> buffs = List<std::int32_t>::Empty();
  const std::int64_t now = TimeUtils::ToUnix(TimeUtils::ServerNow());
  // Without an own user the loop runs over an empty list. A buff that ends exactly now is already
  // left out.
  for (const auto& buff : user ? user->buffs : List<Ref<ClanWarBuff>>()) {
    if (buff && buff->endDate > now) {
      buffs.push_back(buff->id);
    }
  }
  buffsPanel->Init(*_contexts, buffs);
}

void ClanWarsUI::RefreshClans() {
  const ClanWarInfo& war = *ClanExtension::WarOf(_contexts->profile);
  const String ownId = ClanExtension::OwnClanId(_contexts->profile);
  const Handle<ClanWarsUI> self = this;
  sceneStage->Init(*_contexts, war, ownId, [self](const Ref<ClanWarClanInfo>& clan) {
    if (self && clan) {
      self->OpenClan(clan);
    }
  });
  for (int i = 0; i < clanViews.count(); ++i) {
    // View and clan share an index, so an empty entry leaves its view hidden and the later clans
    // do not move up.
    const bool shown = i < war.clans.count() && war.clans[i];
    clanViews[i]->SetActive(shown);
    if (shown) {
      const Ref<ClanWarClanInfo> clan = war.clans[i];
      clanViews[i]->Init(*_contexts, clan, clan->clanId == ownId, [self, clan] {
        if (self) {
          self->OpenClan(clan);
        }
      });
    }
  }
}

void ClanWarsUI::OpenClan(const Ref<ClanWarClanInfo>& clan) {
  // Only the id is passed on, since the record captured at the redraw may have been replaced by
  // the time of the tap.
  displayPopup->Init(*_contexts, clan->clanId);
}

}  // namespace qx
