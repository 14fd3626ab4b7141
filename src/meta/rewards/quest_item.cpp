#include "meta/rewards/quest_item.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/bootstrap_controller.h"
#include "core/global_extension.h"
#include "data/battle/lib_board.h"
#include "data/battle/lib_monster.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_localization.h"
#include "data/meta/lib_quest.h"
#include "data/player/reward_profiles.h"
#include "data/rest/currency.h"
#include "engine/text/format.h"
#include "engine/text/string_hash.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/quests_extension.h"
#include "meta/rewards/reward_refusal.h"
#include "meta/rewards/reward_view_item.h"
#include "platform/ads_manager.h"
#include "platform/analytics_manager.h"
#include "platform/sprites_asset.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/optional_parts.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

using enum QuestValueType;
using Group = QuestProfile::QuestInGameGroup;

// Where a taken row slides to, out of sight on the left.
constexpr float kSlideOutX = -1500;

constexpr std::string_view kGroupNames[] = {"GENERAL", "DAILY", "SEASONAL", "SPECIAL", "LEAGUES"};

// A reload of the profile rebuilds the quests, so a take is known by what stays: the quest's id
// and its group.
struct TakeKey {
  int id;
  Group group;

  bool operator==(const TakeKey&) const = default;
};

TakeKey KeyOf(const QuestProfile& quest) {
  return {quest.lib ? quest.lib->id : -1, quest.QuestGroup};
}

// A quest being taken is marked taken already; its row still offers the take until it ends.
bool ShowsTake(const QuestProfile& quest) {
  return quest.CanTake() || (quest.take && QuestItem::IsTaking(quest));
}

// The profile's own quest of that id and group, which a reload may have put in the place of the
// one that the take began with.
QuestProfile* CurrentQuest(QuestsComponent& quests, const QuestProfile& quest) {
  const auto same = [key = KeyOf(quest)](const Ref<QuestProfile>& held) {
    return held && KeyOf(*held) == key;
  };
  const auto in = [&](const List<Ref<QuestProfile>>& list) { return list.Find(same).get(); };
  switch (quest.QuestGroup) {
    case Group::GENERAL:
      return in(quests.mainLineQuests);
    case Group::DAILY:
      return in(quests.dailyQuests);
    case Group::SEASONAL:
      return in(quests.battlePassQuests);
    case Group::LEAGUES:
      return in(quests.leaguesQuests);
    case Group::SPECIAL:
      return same(quests.adsChestQuest) ? quests.adsChestQuest.get() : nullptr;
  }
  return nullptr;
}

std::string TitleOf(const auto& record) {
  return record ? Localize(record->title) : std::string();
}

// "str_gold", or the plural where the singular has no text.
std::string CurrencyName(int type) {
  const std::string key = "str_" + Text::ToLower(EnumName(static_cast<CurrencyType>(type)));
  const GlobalContext& global = Contexts::sharedInstance().global;
  const String single =
      global.hasLocalization() ? global.localization().GetString(StringHash(key)) : String();
  return Text::Trim(single).empty() ? Localize(key + "s") : std::string(single);
}

void BurstAt(const Contexts& contexts,
             Handle<ParticleAttractorBhv> ParticleAttractorsComponent::* of,
             const ProfileExtension::BurstSource& source) {
  if (source && contexts.global.hasParticleAttractors()) {
    if (const auto& attractor = contexts.global.particleAttractors().*of) {
      attractor->Burst(*source);
    }
  }
}

// One take, which outlives the row that began it: the row is asked only for its looks.
struct QuestTake {
  Contexts* contexts;
  Ref<QuestProfile> quest;
  Handle<QuestItem> row;
  Handle<Node> rewardGrid;
  QuestItem::ChestOpen onChestOpen;
  Action onTaken;  // the row's own end, while it still shows the quest
  int paid = 0;    // rewards credited so far
  // For each reward, its note among the pending takes, which its answer forgets; -1 for none.
  std::vector<int> notes;

  // Also the one that a reload put in its place, once that one is marked taken too.
  bool RowShowsQuest() const {
    if (!row || !row->quest()) {
      return false;
    }
    const QuestProfile& shown = *row->quest();
    return &shown == quest.get() || (shown.take && KeyOf(shown) == KeyOf(*quest));
  }
  ProfileExtension::BurstSource Source() const {
    return RowShowsQuest() && rewardGrid ? std::optional(rewardGrid->position()) : std::nullopt;
  }
};

// The takes whose rewards are being asked for. Only the requests and saves that carry a take on
// hold it, so one that nothing can finish any more, as when its game has ended, is over too.
std::vector<std::weak_ptr<const QuestTake>>& Takes() {
  static std::vector<std::weak_ptr<const QuestTake>> takes;
  return takes;
}

// Ends the takes of the quest and forgets those that are over.
void EndTake(const QuestProfile& quest) {
  std::erase_if(Takes(), [key = KeyOf(quest)](const std::weak_ptr<const QuestTake>& held) {
    const std::shared_ptr<const QuestTake> take = held.lock();
    return !take || KeyOf(*take->quest) == key;
  });
}

void Finish(const std::shared_ptr<QuestTake>& take) {
  Contexts& contexts = *take->contexts;
  QuestProfile& quest = *take->quest;
  quest.take = true;
  // Only when it is done: a fresh quest of that id, given since, is left to be played.
  if (QuestProfile* current = CurrentQuest(contexts.profile.quests(), quest);
      current && current->CanTake()) {
    current->take = true;
  }
  EndTake(quest);
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::QUESTS);
  ProfileExtension::Save(contexts);
  AnalyticsManager::LogEvent("Quest reward take",
                             {{"Id", quest.lib->id},
                              {"Name", quest.lib->name},
                              {"Quest_Type", kGroupNames[static_cast<int>(quest.QuestGroup)]}});
  if (take->RowShowsQuest()) {
    Invoke(take->onTaken);
  }
}

// A reward that the server refuses ends the take. While it has paid none of the quest's rewards,
// the quest stays to be taken, in the save too; the player hears why. The rewards not asked for
// are not asked again at the next start either.
void Refuse(const std::shared_ptr<QuestTake>& take) {
  for (const int note : take->notes) {
    if (note >= 0) {
      PendingTakes::Forget(note);
    }
  }
  if (take->paid > 0) {
    Finish(take);
  } else {
    Contexts& contexts = *take->contexts;
    QuestProfile& quest = *take->quest;
    quest.take = false;
    QuestsComponent& quests = contexts.profile.quests();
    if (quest.QuestGroup == Group::SPECIAL) {
      // A fresh ads chest's quest took its place as soon as it was marked taken.
      quests.adsChestQuest = take->quest;
    } else if (QuestProfile* current = CurrentQuest(quests, quest)) {
      current->take = false;
    }
    EndTake(quest);
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::QUESTS);
    ProfileExtension::Save(contexts);
    if (take->row) {
      take->row->Refresh();
    }
  }
  TellRewardRefused();
}

// Reward `index` of the quest, as "/currency/add" asks for it.
PendingTake RewardTake(const QuestProfile& quest, int index, bool test) {
  return {.kind = PendingTakeKind::QUEST,
          .id = quest.lib->id,
          .mark = static_cast<std::int32_t>(quest.QuestGroup),
          .source = reward_source::kQuest + std::to_string(quest.lib->id),
          .reward = quest.lib->rewards[index],
          .test = test};
}

// The server pays each reward of a quest once in its renewal, whoever asks, and the ads chest's,
// whose quest comes anew after each take, once for each chest that the stored saves showed taken;
// so a take killed before its answers is asked for again at the next start.
std::vector<int> NoteRewards(const Contexts& contexts, const QuestProfile& quest, bool test) {
  std::vector<PendingTake> takes;
  std::vector<int> indices;
  const List<Ref<LibCurrency>>& rewards = quest.lib->rewards;
  for (int index = 0; index < rewards.count(); ++index) {
    if (rewards[index]) {
      takes.push_back(RewardTake(quest, index, test));
      indices.push_back(index);
    }
  }
  std::vector<int> notes(rewards.count(), -1);
  if (takes.empty()) {
    return notes;
  }
  const std::vector<int> numbers = PendingTakes::Note(contexts, std::move(takes));
  for (std::size_t each = 0; each < indices.size(); ++each) {
    notes[indices[each]] = numbers[each];
  }
  return notes;
}

// Each reward is asked for once the one before it is in.
void ReceiveRewards(const std::shared_ptr<QuestTake>& take, int index) {
  const List<Ref<LibCurrency>>& rewards = take->quest->lib->rewards;
  while (index < rewards.count() && !rewards[index]) {
    ++index;
  }
  if (index >= rewards.count()) {
    return Finish(take);
  }
  Contexts& contexts = *take->contexts;
  const CurrencyType type = rewards[index]->type;
  const int note = take->notes.empty() ? -1 : std::exchange(take->notes[index], -1);
  const PendingTake asked = RewardTake(*take->quest, index, contexts.global.testTowers().value);
  const auto credit = [take, index, type](const Ref<CurrencyRes>& answer) {
    if (answer && !answer->change) {
      return Refuse(take);
    }
    ++take->paid;
    Contexts& all = *take->contexts;
    const ProfileExtension::BurstSource source = take->Source();
    ProfileExtension::UpdateCurrency(all, answer, source);
    if (type == CurrencyType::CHEST && answer && answer->chestOpenResult) {
      Invoke(take->onChestOpen, answer->chestOpenResult);
    } else if (type == CurrencyType::COOP_KEY) {
      BurstAt(all, &ParticleAttractorsComponent::keys, source);
    } else if (type == CurrencyType::BP_POINTS) {
      BurstAt(all, &ParticleAttractorsComponent::bpPoints, source);
    }
    ReceiveRewards(take, index + 1);
  };
  if (note >= 0) {
    PendingTakes::Ask(contexts, asked, note, credit);
  } else {
    RestOf(contexts).CurrencyAdd(asked.reward, asked.source, asked.test, credit);
  }
}

}  // namespace

QX_BEHAVIOUR(QuestItem);
QX_FIELDS(QuestItem, Behaviour, _takeButton, _progress, _text, _icon, _bigIcon, _glowObject,
          _rewardGrid, _rewardViewItemPrefab, _showAdsButton, _changeForAdButton, _content);

void QuestItem::OnCreate() {
  _takeButton->onClick.Connect(this, &QuestItem::OnTake);
}

void QuestItem::Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
                     Action onTakeReward) {
  _contexts = &contexts;
  _quest = std::move(quest);
  _onChestOpen = std::move(onChestOpen);
  _additionalOnTakeAction = std::move(onTakeReward);
  _slide.Kill();
  _content->SetLocalPosition({});
  const LibraryData& library = LibraryOf(contexts);
  const QuestProfile& state = *_quest;
  const LibQuest& lib = *state.lib;
  _progress->Set(static_cast<float>(state.value), static_cast<float>(lib.value), false);
  ShowIcon(library, lib);
  if (const auto argument = TextArgument(library, lib)) {
    _text->Set(lib.text, PrintCounter(*argument));
  } else {
    _text->Set(lib.text);
  }
  ShowRewards(lib);
  const bool canTake = ShowsTake(state);
  SetShown(_showAdsButton, lib.valueType == WATCH_AD_NOW && !canTake);
  _takeButton->node().SetActive(canTake);
  _takeButton->SetInteractable(!IsTaking(state));
  SetShown(_glowObject, canTake);
  // The exchange is offered by `AllowToChange`; a quest locked meanwhile loses it.
  if (state.Locked()) {
    SetShown(_changeForAdButton, false);
  }
}

void QuestItem::ShowIcon(const LibraryData& library, const LibQuest& lib) {
  if (lib.valueType == CHEST_OPEN) {
    const Ref<LibChest> chest = library.GetChest(lib.valueId);
    const Sprite sprite = chest ? SpritesAsset::GetSprite(chest->icon) : Sprite();
    if (_bigIcon && sprite) {
      _bigIcon->SetSprite(sprite);
      SetShown(_bigIcon, true);
      SetShown(_icon, false);
    }
    return;
  }
  const Sprite sprite = SpritesAsset::GetSprite(lib.icon);
  if (_icon && sprite) {
    _icon->SetSprite(sprite);
    SetShown(_icon, true);
  }
  SetShown(_bigIcon, false);
}

void QuestItem::ShowRewards(const LibQuest& lib) {
  _rewardGrid->DestroyChildren();
  for (const Ref<LibCurrency>& reward : lib.rewards) {
    if (reward) {
      _rewardViewItemPrefab.Instantiate(*_rewardGrid)
          .Init(*_contexts, *reward, /*towerColorChange=*/false, {});
    }
  }
}

void QuestItem::Refresh() {
  if (_contexts && _quest) {
    Init(*_contexts, _quest, _onChestOpen, _additionalOnTakeAction);
  }
}

void QuestItem::OnTake() {
  if (!_quest || !_quest->CanTake() || IsTaking(*_quest)) {
    return;
  }
  _takeButton->SetInteractable(false);
  const Handle<QuestItem> self = this;
  const auto take =
      std::make_shared<QuestTake>(QuestTake{.contexts = _contexts,
                                            .quest = _quest,
                                            .row = self,
                                            .rewardGrid = _rewardGrid.get(),
                                            .onChestOpen = _onChestOpen,
                                            .onTaken = [self] {
                                              SetShown(self->_glowObject, false);
                                              self->_takeButton->node().SetActive(false);
                                              Invoke(self->_additionalOnTakeAction);
                                            }});
  // Taken in the server's save before the first reward is asked for, so that its next start
  // cannot offer it again; the rewards are noted first, so that a game gone before their answers
  // asks for them again at its next start.
  take->notes = NoteRewards(*_contexts, *_quest, _contexts->global.testTowers().value);
  if (!PendingTakes::Kept(take->notes)) {
    _takeButton->SetInteractable(true);
    return;
  }
  Takes().push_back(take);
  _quest->take = true;
  ProfileExtension::Save(*_contexts, [take](bool) { ReceiveRewards(take, 0); });
}

bool QuestItem::IsTaking(const QuestProfile& quest) {
  return std::ranges::any_of(Takes(), [key = KeyOf(quest)](const auto& held) {
    const std::shared_ptr<const QuestTake> take = held.lock();
    return take && KeyOf(*take->quest) == key;
  });
}

void QuestItem::LinkAdAction(std::function<void(QuestItem&)> onClick) {
  if (!_showAdsButton) {
    return;
  }
  _showAdsButton->onClick.Disconnect(this);
  _showAdsButton->onClick.Connect(this, [this, onClick = std::move(onClick)] {
    _showAdsButton->node().SetActive(false);
    Invoke(onClick, *this);
  });
}

void QuestItem::AllowToChange(Handle<DialogPopup> dialog, Action onChanged) {
  if (!_changeForAdButton) {
    return;
  }
  _dialogPopup = dialog;
  _changeForAdButton->node().SetActive(_quest && !_quest->Locked());
  _changeForAdButton->onClick.Disconnect(this);
  _changeForAdButton->onClick.Connect(
      this, [this, onChanged = std::move(onChanged)] { ChangeForAds(onChanged); });
}

void QuestItem::ChangeForAds(Action onChanged) {
  if (!_dialogPopup || !_quest) {
    return;
  }
  const Handle<QuestItem> self = this;
  const Ref<QuestProfile> quest = _quest;
  Contexts* const contexts = _contexts;
  const auto accept = [self, quest, contexts, onChanged] {
    AdsBootstrapExtension::ShowAdsAsync(
        BootstrapController::Instance(), AdsPlace::QUEST_CHANGE,
        [self, quest, contexts, onChanged](bool rewarded, const Action& confirm) {
          if (!rewarded) {
            if (self) {
              self->AllowToChange(self->_dialogPopup, onChanged);
            }
            return;
          }
          QuestsExtension::ChangeQuestForAd(contexts->profile, *quest);
          ReportToQuests(contexts->profile, WATCH_ADS);
          ProfileExtension::Save(*contexts);
          Invoke(confirm);
          Invoke(onChanged);
        });
  };
  _dialogPopup->Init({}, accept, {}, "str_reset_quest_ads_header",
                     "str_reset_quest_ads_description", "str_cancel", "str_yes",
                     /*isClose=*/false);
}

Tween QuestItem::SlideOut(float seconds) {
  _slide.Kill();
  _slide = Tweens::LocalMove(*_content, {kSlideOutX, 0, 0}, seconds);
  return _slide;
}

int QuestItem::QuestId() const {
  return _quest && _quest->lib ? _quest->lib->id : -1;
}

std::optional<QuestValueType> QuestItem::QuestType() const {
  return _quest && _quest->lib ? std::optional(_quest->lib->valueType) : std::nullopt;
}

std::string QuestItem::PrintCounter(std::string_view value) {
  return Format("<b><color={0}>{1}</color></b>", counterColor, value);
}

std::string QuestItem::PrintCounter(int value) {
  return PrintCounter(Format("{0}", value));
}

std::optional<std::string> QuestItem::TextArgument(const LibraryData& library,
                                                   const LibQuest& quest) {
  const int id = quest.valueId;
  switch (quest.valueType) {
    case COOP_WAVE:
    case PLAYER_RANK:
    case WIN_STREAK:
    case BATTLE_PASS_LEVEL:
    case BATTLE_PASS_LEVEL_COUNT:
      return Format("{0}", quest.value);
    case TOWER_USE:
    case TOWER_USE_RANDOM:
    case OBTAIN_UNIT_ID:
      return TitleOf(library.GetTower(id));
    case CHEST_OPEN:
      return TitleOf(library.GetChest(id));
    case COLLECT_CURRENCY:
    case SPENT_CURRENCY:
      return CurrencyName(id);
    case KILL_BOSS_TYPE:
      return TitleOf(library.GetMonster(id));
    case OBTAIN_UNIT:
      return Localize("str_" + Text::ToLower(EnumName(static_cast<RarityType>(id))) + "_units");
    case TOWER_TIER_FOR_N:
    case TOWER_GRADE_FOR_N:
      return Format("{0}", id);
    case PLAY_WITH_FLAG:
      return TitleOf(library.GetFlag(id));
    case PLAY_WITH_AVATAR:
      return TitleOf(library.GetAvatar(id));
    case PLAY_ON_BOARD:
      return TitleOf(library.GetBoard(id));
    case PLAYER_LEAGUE:
      return TitleOf(library.GetLeague(quest.value));
    default:
      return std::nullopt;
  }
}

// A quest for the paid pass

QX_BEHAVIOUR(UsualQuestItem);
QX_BEHAVIOUR(PremiumQuestItem);
QX_FIELDS(PremiumQuestItem, QuestItem, _progressLocker, _progressLockerText);

bool PremiumQuestItem::IsLocked() {
  if (!QuestsExtension::NeedsBattlePass(*_quest->lib) ||
      _contexts->profile.battlePassActive().value) {
    return false;
  }
  _progressLockerText->Set("str_quests_battle_pass_locked");
  return true;
}

void PremiumQuestItem::Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
                            Action onTakeReward) {
  QuestItem::Init(contexts, std::move(quest), std::move(onChestOpen), std::move(onTakeReward));
  const bool locked = IsLocked();
  _progress->node().SetActive(!locked);
  _progressLocker->SetActive(locked);
}

// The ad chest's quest

QX_BEHAVIOUR(AdChestQuestItem);
QX_FIELDS(AdChestQuestItem, QuestItem, _mainRewardIcon, _infoButton);

void AdChestQuestItem::Init(Contexts& contexts, Ref<QuestProfile> quest, ChestOpen onChestOpen,
                            Action onTakeReward) {
  QuestItem::Init(contexts, std::move(quest), std::move(onChestOpen), std::move(onTakeReward));
  const Ref<LibCurrency> chest = _quest->lib->rewards.Find(
      [](const auto& reward) { return reward && reward->type == CurrencyType::CHEST; });
  if (chest && _mainRewardIcon) {
    _mainRewardIcon->Init(contexts, *chest, /*towerColorChange=*/false, {});
  }
  _progress->node().SetActive(!ShowsTake(*_quest));
  if (!_infoButton) {
    return;
  }
  _infoButton->node().SetActive(chest != nullptr);
  _infoButton->onClick.Disconnect(this);
  _infoButton->onClick.Connect(this, [this, chest] {
    if (_chestInfoPopup && chest) {
      _chestInfoPopup->Init(*_contexts, chest->id, chest->value, ChestSource::OTHER, nullptr,
                            /*svalue=*/-1, /*buttons=*/false, /*close=*/true);
    }
  });
}

}  // namespace qx
