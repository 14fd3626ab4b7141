#include "profile/pending_takes.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/disk_full_notice.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_quest.h"
#include "data/player/reward_profiles.h"
#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "engine/storage/disk_room.h"
#include "engine/storage/settings.h"
#include "meta/rewards/untold_rewards.h"
#include "meta/shop/shop_extension.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx {

// The notes as the settings hold them.
void PendingTakesCopy::Mirror(Settings& settings, std::span<const char* const> keys) {
  settings.Save();
  if (PendingTakesCopy* copy = Stage::Current().FindService<PendingTakesCopy>()) {
    for (const char* key : keys) {
      copy->CopyKey(settings, key);
    }
    copy->Save();
  }
}

void PendingTakesCopy::TakeBack(Settings& settings, const Settings& copy,
                                std::span<const char* const> keys) {
  if (keys.empty() || !settings.startedAnew() || settings.HasKey(keys.front()) ||
      !copy.HasKey(keys.front())) {
    return;
  }
  for (const char* key : keys) {
    settings.CopyKey(copy, key);
  }
  settings.Save();
}

std::optional<std::string> PendingTakesCopy::LackingRoom(const Settings& settings) {
  const PendingTakesCopy* copy = Stage::Current().FindService<PendingTakesCopy>();
  if (copy && !copy->waitsForRoomIn()) {
    return std::nullopt;
  }
  return settings.waitsForRoomIn();
}

void PendingTakesCopy::RefuseForRoom(const std::string& folder) {
  // This word says more than the one of the game's own files, which would follow it.
  if (DiskRoom* room = Stage::Current().FindService<DiskRoom>()) {
    room->TakeNews();
  }
  DiskFullNotice::Tell("str_disk_full_refused_body", folder);
}

struct PendingTakesNote {
  List<Ref<PendingTake>> takes = List<Ref<PendingTake>>::Empty();
  std::int32_t next = 1;  // the number of the next note
};
QX_JSON(PendingTakesNote, takes, next);

namespace PendingTakes {
namespace {

using Group = QuestProfile::QuestInGameGroup;

// Where the notes are kept: the settings, and the copy where the game keeps one.
std::vector<Settings*> Keepers() {
  std::vector<Settings*> keepers{&Service<Settings>()};
  if (PendingTakesCopy* copy = Stage::Current().FindService<PendingTakesCopy>()) {
    keepers.push_back(copy);
  }
  return keepers;
}

// A setting that does not read as notes holds none. The notes of both keepers, each once: one that
// a failed write left behind in either is asked for again, which the server answers as paid.
PendingTakesNote Read() {
  PendingTakesNote read;
  for (const Settings* keeper : Keepers()) {
    const Ref<PendingTakesNote> note = Json::TryRead<PendingTakesNote>(keeper->GetString(kSetting));
    if (!note) {
      continue;
    }
    read.next = std::max(read.next, note->next);
    for (const Ref<PendingTake>& take : note->takes) {
      const auto same = [&](const Ref<PendingTake>& other) { return other->note == take->note; };
      if (take && std::ranges::none_of(read.takes, same)) {
        read.takes.push_back(take);
      }
    }
  }
  std::ranges::sort(read.takes, {}, [](const Ref<PendingTake>& take) { return take->note; });
  return read;
}

// The notes of the takes out in each session, which asks for them itself: a reload of the profile
// in that session leaves them to it. A new session, as after a sign-in again or in a new game, has
// dropped the calls of the one before.
std::map<int, std::string>& Ours() {
  static std::map<int, std::string> ours;
  return ours;
}

// The place in the line of the rewards to tell that each note's ask again holds.
std::map<int, int>& Places() {
  static std::map<int, int> places;
  return places;
}

bool IsOurs(const Contexts& contexts, int note) {
  const auto found = Ours().find(note);
  return found != Ours().end() && found->second == RestOf(contexts).Session;
}

void Write(const PendingTakesNote& note) {
  for (Settings* keeper : Keepers()) {
    if (note.takes.empty()) {
      keeper->DeleteKey(kSetting);
    } else {
      keeper->SetString(kSetting, Json::Write(note));
    }
    keeper->Save();
  }
}

const List<Ref<QuestProfile>>* QuestsOf(const QuestsComponent& quests, Group group) {
  switch (group) {
    case Group::GENERAL:
      return &quests.mainLineQuests;
    case Group::DAILY:
      return &quests.dailyQuests;
    case Group::SEASONAL:
      return &quests.battlePassQuests;
    case Group::LEAGUES:
      return &quests.leaguesQuests;
    case Group::SPECIAL:
      return nullptr;
  }
  return nullptr;
}

bool OffersQuest(const QuestsComponent& quests, const PendingTake& take) {
  const auto offers = [&](const Ref<QuestProfile>& quest) {
    return quest && quest->lib && quest->lib->id == take.id && !quest->take;
  };
  const auto group = static_cast<Group>(take.mark);
  if (group == Group::SPECIAL) {
    return offers(quests.adsChestQuest);
  }
  const List<Ref<QuestProfile>>* list = QuestsOf(quests, group);
  return list && std::ranges::any_of(*list, offers);
}

bool OffersBonus(const DailyBonusesComponent& bonuses, const PendingTake& take) {
  return std::ranges::any_of(bonuses.items, [&](const Ref<DailyBonusProfile>& bonus) {
    return bonus && bonus->lib && bonus->lib->id == take.id && bonus->step < take.mark;
  });
}

// A slot rolled anew since holds other goods, and its roll was saved after the take's.
bool OffersSlot(const List<Ref<ShopDailyItemProfile>>& items, const PendingTake& take) {
  if (!items.hasIndex(take.id - 1) || !take.reward) {
    return false;
  }
  const ShopDailyItemProfile& item = *items[take.id - 1];
  return !item.buy && item.product && item.product->type == take.reward->type &&
         item.product->id == take.reward->id && item.product->value == take.reward->value;
}

// Whether the loaded profile still offers the take, as it was before the take's save: that save
// never reached the server, and so neither did the take, which is asked for only once its save
// has been answered.
bool StillOffered(ProfileContext& profile, const PendingTake& take) {
  switch (take.kind) {
    case PendingTakeKind::QUEST:
      return profile.hasQuests() && OffersQuest(profile.quests(), take);
    case PendingTakeKind::DAILY_BONUS:
      return OffersBonus(profile.dailyBonuses(), take);
    case PendingTakeKind::SHOP_SLOT:
      return OffersSlot(profile.shopDailyItems().items, take);
    case PendingTakeKind::CLAN_SHOP_SLOT:
      return OffersSlot(profile.clanDailyItems().items, take);
    case PendingTakeKind::CLAN_SHOP_REROLL:
    case PendingTakeKind::SUPPORT_CHEST:
      return false;
  }
  return false;
}

// Whether the loaded profile shows the shelf that the re-roll replaces, the re-roll unsaved: a
// shelf rolled since, by the re-roll or a renewal, shows other goods or another count.
bool AwaitsReroll(const ProfileContext& profile, const PendingTake& take) {
  return profile.hasClanDailyItems() && profile.clanShopRefresh().value == take.id &&
         ShopExtension::ClanShelfText(profile) == take.shelf;
}

// Asks for a re-roll that an earlier game or session noted: rolled when it is paid, forgotten
// when it is refused.
void AskForReroll(Contexts& contexts, const PendingTake& take) {
  Contexts* const all = &contexts;
  ChargeReroll(contexts, take, [all, take](bool paid, const Ref<LibCurrency>& balance) {
    ProfileExtension::UpdateCurrency(*all, balance);
    if (!paid) {
      return Forget(take.note);
    }
    TakeReroll(*all, take);
  });
}

// A support chest whose answer an earlier game never saw: asked for, and its opening told in the
// main menu.
void AskAgainForSupportChest(Contexts& contexts, const PendingTake& take) {
  Ours()[take.note] = RestOf(contexts).Session;
  int& place = Places()[take.note];
  UntoldRewards::Drop(place);
  place = UntoldRewards::Reserve();
  Contexts* const all = &contexts;
  AskForSupportChest(contexts, take.id,
                     [all, place, note = take.note](const Ref<ChestOpenRes>& answer) {
                       if (const auto held = Places().find(note);
                           held != Places().end() && held->second == place) {
                         Places().erase(held);
                       }
                       Forget(note);
                       ProfileExtension::UpdateCurrency(*all, answer->currency);
                       if (answer->result) {
                         ProfileExtension::UpdateChestOpen(*all, *answer->result);
                         UntoldRewards::Fill(place, {.chest = answer->result});
                       } else {
                         UntoldRewards::Drop(place);
                       }
                     });
}

// A chest is told by its opening, anything else by the rewards popup.
UntoldReward Told(const Ref<LibCurrency>& reward, const Ref<CurrencyRes>& answer) {
  if (answer->chestOpenResult) {
    return {.chest = answer->chestOpenResult};
  }
  return {.rewards = {reward}, .answers = {answer}};
}

}  // namespace

std::vector<int> Note(const Contexts& contexts, std::vector<PendingTake> takes) {
  PendingTakesNote note = Read();
  std::vector<int> numbers;
  for (PendingTake& take : takes) {
    take.note = note.next++;
    numbers.push_back(take.note);
    Ours()[take.note] = RestOf(contexts).Session;
    note.takes.push_back(MakeRef<PendingTake>(std::move(take)));
  }
  Write(note);
  return numbers;
}

void Forget(int number) {
  Ours().erase(number);
  PendingTakesNote note = Read();
  const int before = note.takes.count();
  note.takes.RemoveAll([number](const Ref<PendingTake>& take) { return take->note == number; });
  if (note.takes.count() != before) {
    Write(note);
  }
}

bool Kept(const std::vector<int>& notes) {
  const std::optional<std::string> folder = PendingTakesCopy::LackingRoom(Service<Settings>());
  if (!folder) {
    return true;
  }
  for (const int note : notes) {
    if (note >= 0) {
      Forget(note);
    }
  }
  PendingTakesCopy::RefuseForRoom(*folder);
  return false;
}

void Ask(Contexts& contexts, const PendingTake& take, int note,
         std::function<void(const Ref<CurrencyRes>&)> done) {
  RestOf(contexts).CurrencyAdd(take.reward, take.source, take.test,
                               [note, done = std::move(done)](const Ref<CurrencyRes>& answer) {
                                 Forget(note);
                                 if (done) {
                                   done(answer);
                                 }
                               });
}

void ChargeReroll(Contexts& contexts, const PendingTake& take,
                  std::function<void(bool paid, const Ref<LibCurrency>& balance)> done) {
  RestOf(contexts).CurrencyMinus(take.reward, take.source, std::move(done));
}

void TakeReroll(Contexts& contexts, const PendingTake& take, Action saved) {
  ShopExtension::RerollClanShop(contexts, take.id);
  ProfileExtension::Save(contexts, [note = take.note, saved = std::move(saved)](bool stored) {
    // A save that failed leaves the note, and the re-roll is asked for again at the next start.
    if (stored) {
      Forget(note);
    }
    if (saved) {
      saved();
    }
  });
}

int NoteSupportChest(const Contexts& contexts, int chest) {
  return Note(contexts, {PendingTake{.kind = PendingTakeKind::SUPPORT_CHEST,
                                     .id = chest,
                                     .reward = MakeRef<LibCurrency>(LibCurrency{
                                         .value = 1, .type = CurrencyType::CHEST, .id = chest})}})
      .front();
}

void AskForSupportChest(Contexts& contexts, int chest,
                        std::function<void(const Ref<ChestOpenRes>&)> done) {
  RestOf(contexts).ChestOpen(/*price=*/nullptr, chest, /*count=*/1, /*test=*/false,
                             std::move(done));
}

void AskAgain(Contexts& contexts) {
  Contexts* const all = &contexts;
  for (const Ref<PendingTake>& take : Read().takes) {
    if (IsOurs(contexts, take->note)) {
      continue;
    }
    if (take->kind == PendingTakeKind::SUPPORT_CHEST) {
      AskAgainForSupportChest(contexts, *take);
      continue;
    }
    if (take->kind == PendingTakeKind::CLAN_SHOP_REROLL) {
      if (!take->reward || !AwaitsReroll(contexts.profile, *take)) {
        Forget(take->note);
      } else {
        Ours()[take->note] = RestOf(contexts).Session;
        AskForReroll(contexts, *take);
      }
      continue;
    }
    if (!take->reward || StillOffered(contexts.profile, *take)) {
      Forget(take->note);
    } else {
      Ours()[take->note] = RestOf(contexts).Session;
      // What it pays is told in the main menu in the order of the notes, whichever answer comes
      // first; a refusal tells nothing. An ask that a new session dropped leaves its place to
      // this one.
      int& place = Places()[take->note];
      UntoldRewards::Drop(place);
      place = UntoldRewards::Reserve();
      Ask(contexts, *take, take->note,
          [all, place, note = take->note, reward = take->reward](const Ref<CurrencyRes>& answer) {
            if (const auto held = Places().find(note);
                held != Places().end() && held->second == place) {
              Places().erase(held);
            }
            ProfileExtension::UpdateCurrency(*all, answer);
            if (answer && answer->change) {
              UntoldRewards::Fill(place, Told(reward, answer));
            } else {
              UntoldRewards::Drop(place);
            }
          });
    }
  }
}

}  // namespace PendingTakes
}  // namespace qx
