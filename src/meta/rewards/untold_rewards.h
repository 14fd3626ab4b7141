// The rewards that the player has been given and not yet shown: a rewards popup that is up, a
// chest whose opening has not ended. Each is noted in the settings as it is shown and forgotten
// once the player has seen it, so that a game that ends meanwhile, killed or closed, shows it at
// its next start. What the profile holds already and no screen of its own shows (a take that a
// start asks for again, a chest credited without a display) is told the same way, after those noted
// before it. They are told one after the other in the main menu, each once nothing is open above
// it.
#pragma once

#include <vector>

#include "data/meta/lib_currency.h"
#include "ecs/contexts.h"
#include "engine/serial/record.h"

namespace qx {

struct ChestOpenResult;
struct CurrencyRes;

struct UntoldReward {
  // A rewards popup: what it lists and the server's answers for it, whose chests open after it.
  List<Ref<LibCurrency>> rewards = List<Ref<LibCurrency>>::Empty();
  List<Ref<CurrencyRes>> answers = List<Ref<CurrencyRes>>::Empty();
  // Else a chest's opening.
  Ref<ChestOpenResult> chest;
  std::int32_t note = 0;  // filled by `Note`
};
QX_JSON(UntoldReward, rewards, answers, chest, note);

namespace UntoldRewards {

// The setting that holds them.
inline constexpr char kSetting[] = "untoldRewards";

// Notes a reward that is being shown, and writes the settings at once; answers its note.
int Note(UntoldReward reward);
// Puts what is still to be shown of `note` in its place, as a popup's chests once it is taken;
// answers their notes. A note that is gone puts nothing.
std::vector<int> Replace(int note, std::vector<UntoldReward> rest);
void Forget(int note);

// Notes a reward that the profile holds already, to be told in the main menu after those before it.
void TellLater(UntoldReward reward);
// A place in that line for an answer still to come: the line waits there until it is filled, or
// dropped for an answer that paid nothing.
int Reserve();
void Fill(int place, UntoldReward reward);
void Drop(int place);

// Whether the main menu has rewards still to tell, or shows a chest's opening on the rewards
// popup's display: a reward that would be shown now waits in the line behind them.
bool Busy(const GlobalContext& global);

}  // namespace UntoldRewards

// Tells each reward of the line in the main menu, once nothing is open above it: a popup's rewards
// in the rewards popup and a chest's opening on its display, each only shown, since the profile
// holds them. At the start of a game, the line holds what an earlier one left untold.
class UntoldRewardsSystem : public System {
 public:
  explicit UntoldRewardsSystem(Contexts& contexts) : _contexts(contexts) {}

  void Initialize() override;
  void Execute() override;

 private:
  Contexts& _contexts;
};

}  // namespace qx
