/*
 * Remembers rewards that the profile already holds but the player has not yet been shown, and
 * shows them when the main menu is free. Notes live in the settings and outlast the game; the line
 * lives in memory and fixes the order of telling. A place in the line may be reserved before its
 * reward is known, and it holds back those behind it until it is filled or dropped. At the start
 * the system makes a line from the saved notes, and then Execute takes from its front. Telling
 * does not remove a note: the popup keeps its number and forgets or replaces it later.
 */
#include "meta/rewards/untold_rewards.h"

#include <deque>

#include "core/scene_controller.h"
#include "data/rest/currency.h"
#include "engine/scene/stage.h"
#include "engine/serial/json.h"
#include "engine/storage/settings.h"
#include "meta/rewards/rewards_take_popup.h"
#include "ui/framework/back_handler.h"

namespace qx {

// The notes as the settings hold them.
struct UntoldRewardsNote {
  List<Ref<UntoldReward>> rewards = List<Ref<UntoldReward>>::Empty();
  // Starts at 1 because 0 stands for no note.
  std::int32_t next = 1;  // the number of the next note
};
QX_JSON(UntoldRewardsNote, rewards, next);

namespace UntoldRewards {
namespace {

// A setting that does not read as notes holds none.
UntoldRewardsNote Read() {
  const Ref<UntoldRewardsNote> note =
      Json::TryRead<UntoldRewardsNote>(Service<Settings>().GetString(kSetting));
  return note ? *note : UntoldRewardsNote{};
}

void Write(const UntoldRewardsNote& note) {
  Settings& settings = Service<Settings>();
  // Without notes the key is removed, and `next` with it, so numbering then begins again at 1.
  if (note.rewards.empty()) {
    settings.DeleteKey(kSetting);
  } else {
    settings.SetString(kSetting, Json::Write(note));
  }
  settings.Save();
}

// Only numbers the reward and advances `next` in memory; the caller has to add it to the list and
// write both back.
Ref<UntoldReward> Noted(UntoldRewardsNote& note, UntoldReward reward) {
  reward.note = note.next++;
  return MakeRef<UntoldReward>(std::move(reward));
}

// The line of the rewards to tell, by note; a place without one waits for its answer.
struct Place {
  // Given out by Reserve, and how Fill and Drop find the place. It is unrelated to the note's
  // number.
  int number = 0;
  int note = 0;
};
struct Line {
  std::deque<Place> places;
  int next = 1;
};
// A game has one line, which its system starts afresh.
Line& TheLine() {
  static Line line;
  return line;
}

}  // namespace

int Note(UntoldReward reward) {
  UntoldRewardsNote note = Read();
  const Ref<UntoldReward> noted = Noted(note, std::move(reward));
  note.rewards.push_back(noted);
  Write(note);
  return noted->note;
}

// Puts the rewards of `rest` where the old note stood, so their order among the others is kept.
// With notes 3 and 4 and `next` at 5, replacing 3 by two chests leaves 5, 6, 4 and returns {5, 6}.
std::vector<int> Replace(int number, std::vector<UntoldReward> rest) {
  UntoldRewardsNote note = Read();
  const int at = note.rewards.FindIndex(
      [number](const Ref<UntoldReward>& reward) { return reward && reward->note == number; });
  // An unknown number, 0 included, writes nothing, and each reward gets 0 for no note.
  if (at < 0) {
    return std::vector<int>(rest.size(), 0);
  }
  note.rewards.RemoveAll(
      [number](const Ref<UntoldReward>& reward) { return !reward || reward->note == number; });
  std::vector<int> numbers;
  for (UntoldReward& reward : rest) {
    const Ref<UntoldReward> noted = Noted(note, std::move(reward));
    numbers.push_back(noted->note);
    note.rewards.Insert(at + static_cast<int>(numbers.size()) - 1, noted);
  }
  // One write covers the removal and the additions, so no saved state lacks both the old note and
  // the new ones.
  Write(note);
  return numbers;
}

void Forget(int number) {
  if (number == 0) {
    return;
  }
  UntoldRewardsNote note = Read();
  // Empty entries are cleared out along the way, and the settings are written only if something
  // was removed.
  if (note.rewards.RemoveAll([number](const Ref<UntoldReward>& reward) {
        return !reward || reward->note == number;
      }) > 0) {
    Write(note);
  }
}

void TellLater(UntoldReward reward) {
  Fill(Reserve(), std::move(reward));
}

// Takes the next position at once, so a reward whose answer comes late is still told before those
// reserved after it.
int Reserve() {
  Line& line = TheLine();
  line.places.push_back({.number = line.next});
  return line.next++;
}

void Fill(int place, UntoldReward reward) {
  for (Place& waiting : TheLine().places) {
    if (waiting.number == place) {
      // The note is made only once the place is found; for a place that was dropped or cleared,
      // nothing is saved.
      waiting.note = Note(std::move(reward));
      return;
    }
  }
}

// Lets the places behind it move up when no reward will come. A number that is not in the line
// changes nothing.
void Drop(int place) {
  std::erase_if(TheLine().places,
                [place](const Place& waiting) { return waiting.number == place; });
}

bool Busy(const GlobalContext& global) {
  const RewardsTakePopup* popup =
      global.hasRewardsTakePopup() ? global.rewardsTakePopup().value.get() : nullptr;
  // A place still waiting for its answer counts as busy too.
  return !TheLine().places.empty() || (popup && popup->isOpening());
}

}  // namespace UntoldRewards

namespace {

using UntoldRewards::Line;

// The main menu is up, with nothing open above it.
RewardsTakePopup* FreeMenu(const GlobalContext& global) {
  if (!global.hasRewardsTakePopup() || !global.rewardsTakePopup().value) {
    return nullptr;
  }
  const BackController* back = BackController::FindInstance();
  const BackHandler* top = back ? back->Top() : nullptr;
  // The top back handler must be the main menu itself; with another handler on top, or none at
  // all, the cast yields null.
  return dynamic_cast<const MainMenuController*>(top) ? global.rewardsTakePopup().value.get()
                                                      : nullptr;
}

}  // namespace

void UntoldRewardsSystem::Initialize() {
  // The places' numbers run on, so that one kept from an earlier game names none of this one's.
  Line& line = UntoldRewards::TheLine();
  line.places.clear();
  for (const Ref<UntoldReward>& reward : UntoldRewards::Read().rewards) {
    if (reward) {
      line.places.push_back({.number = line.next++, .note = reward->note});
    }
  }
}

void UntoldRewardsSystem::Execute() {
  Line& line = UntoldRewards::TheLine();
  // An unfilled front place stops the whole line, even if later ones are ready, which keeps the
  // order.
  if (line.places.empty() || line.places.front().note == 0) {
    return;
  }
  RewardsTakePopup* popup = FreeMenu(_contexts.global);
  if (!popup) {
    return;
  }
  const int number = line.places.front().note;
  // Removed only after a free menu was found, so a reward that cannot be shown yet keeps its
  // place. If its note has been forgotten meanwhile, the loop finds nothing and the place is
  // simply used up.
  line.places.pop_front();
  for (const Ref<UntoldReward>& reward : UntoldRewards::Read().rewards) {
    if (reward && reward->note == number) {
      popup->Tell(_contexts, *reward);
      return;
    }
  }
}

}  // namespace qx
