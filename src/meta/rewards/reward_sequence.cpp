/*
 * Hands out a list of rewards in order and pauses at each opened chest until its popup lets the
 * sequence go on. Take and TakeEach credit the rewards on the way; Open only shows chests whose
 * rewards the profile already holds. All of them first note the openings to come, then walk the
 * list, and run the final action once at its end.
 */
#include "meta/rewards/reward_sequence.h"

#include "data/rest/currency.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/untold_rewards.h"

namespace qx::RewardSequence {
namespace {

// A chest without an open result has nothing to show: it is credited like other rewards and
// doesn't pause the sequence.
bool IsOpening(const Ref<CurrencyRes>& reward) {
  return reward && reward->currency && reward->currency->type == CurrencyType::CHEST &&
         reward->chestOpenResult;
}

// From `index` on, each reward credited (unless the profile holds it) and each chest opened before
// the next, under its note among the untold rewards.
void OpenChestsAndThenElse(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                           List<Ref<CurrencyRes>> rewards, std::vector<int> untold, int index,
                           SourceAt sourceAt, bool credit, Action done) {
  for (; index < rewards.count(); ++index) {
    const Ref<CurrencyRes> reward = rewards[index];
    if (credit) {
      ProfileExtension::UpdateCurrency(contexts, reward, sourceAt(index));
    }
    if (IsOpening(reward) && display) {
      // The note and the reward are read out before the lists are moved into the continuation,
      // which leaves the local lists unusable.
      const int note = untold[index];
      // The continuation owns the rest of the sequence and resumes one past the chest. With gold,
      // a chest and gems, gold and the chest are credited, the popup opens, and the gems follow
      // only when it runs this action. The contexts are held by reference and must outlive the
      // popup.
      Action next = [&contexts, display, rewards = std::move(rewards), untold = std::move(untold),
                     index, sourceAt = std::move(sourceAt), credit,
                     done = std::move(done)]() mutable {
        OpenChestsAndThenElse(contexts, display, std::move(rewards), std::move(untold), index + 1,
                              std::move(sourceAt), credit, std::move(done));
      };
      display->Init(contexts, reward->chestOpenResult, std::move(next), note);
      return;
    }
  }
  // Reached at once for an empty list, or when no chest has a display to open on.
  Invoke(std::move(done));
}

// Each opening to come is noted before the first, so that none is lost while one plays; without a
// display they are told in the main menu.
std::vector<int> NoteOpenings(const Handle<ChestOpenInfoPopup>& display,
                              const List<Ref<CurrencyRes>>& rewards, std::vector<int> untold) {
  // Zero stands for an opening not yet noted, and notes that the caller passes in are kept. For
  // three rewards and the note 7, the list becomes 7, 0, 0, and only the last two are looked at.
  untold.resize(rewards.count(), 0);
  for (int i = 0; i < rewards.count(); ++i) {
    if (!IsOpening(rewards[i]) || untold[i] != 0) {
      continue;
    }
    if (display) {
      untold[i] = UntoldRewards::Note({.chest = rewards[i]->chestOpenResult});
    } else {
      UntoldRewards::TellLater({.chest = rewards[i]->chestOpenResult});
    }
  }
  return untold;
}

}  // namespace

void Take(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          ProfileExtension::BurstSource source, Action done) {
  // One source serves every reward, whatever its index.
  TakeEach(
      contexts, std::move(display), std::move(rewards), [source](int) { return source; },
      std::move(done));
}

void TakeEach(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
              List<Ref<CurrencyRes>> rewards, SourceAt sourceAt, Action done,
              std::vector<int> untold) {
  untold = NoteOpenings(display, rewards, std::move(untold));
  OpenChestsAndThenElse(contexts, std::move(display), std::move(rewards), std::move(untold), 0,
                        std::move(sourceAt), /*credit=*/true, std::move(done));
}

void Open(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          std::vector<int> untold, Action done) {
  untold = NoteOpenings(display, rewards, std::move(untold));
  // With credit off, the source function is never called, so an empty source is enough.
  OpenChestsAndThenElse(
      contexts, std::move(display), std::move(rewards), std::move(untold), 0,
      [](int) { return ProfileExtension::BurstSource(); }, /*credit=*/false, std::move(done));
}

}  // namespace qx::RewardSequence
