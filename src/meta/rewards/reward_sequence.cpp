#include "meta/rewards/reward_sequence.h"

#include "data/rest/currency.h"
#include "meta/rewards/chest_open_info_popup.h"

namespace qx::RewardSequence {
namespace {

// From `index` on, each reward credited and each chest opened before the next.
void OpenChestsAndThenElse(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
                           List<Ref<CurrencyRes>> rewards, int index, SourceAt sourceAt,
                           Action done) {
  for (; index < rewards.count(); ++index) {
    const Ref<CurrencyRes> reward = rewards[index];
    ProfileExtension::UpdateCurrency(contexts, reward, sourceAt(index));
    const bool isChest =
        reward && reward->currency && reward->currency->type == CurrencyType::CHEST;
    if (isChest && display && reward->chestOpenResult) {
      Action next = [&contexts, display, rewards = std::move(rewards), index,
                     sourceAt = std::move(sourceAt), done = std::move(done)]() mutable {
        OpenChestsAndThenElse(contexts, display, std::move(rewards), index + 1, std::move(sourceAt),
                              std::move(done));
      };
      display->Init(contexts, reward->chestOpenResult, std::move(next));
      return;
    }
  }
  Invoke(std::move(done));
}

}  // namespace

void Take(Contexts& contexts, Handle<ChestOpenInfoPopup> display, List<Ref<CurrencyRes>> rewards,
          ProfileExtension::BurstSource source, Action done) {
  TakeEach(
      contexts, std::move(display), std::move(rewards), [source](int) { return source; },
      std::move(done));
}

void TakeEach(Contexts& contexts, Handle<ChestOpenInfoPopup> display,
              List<Ref<CurrencyRes>> rewards, SourceAt sourceAt, Action done) {
  OpenChestsAndThenElse(contexts, std::move(display), std::move(rewards), 0, std::move(sourceAt),
                        std::move(done));
}

}  // namespace qx::RewardSequence
