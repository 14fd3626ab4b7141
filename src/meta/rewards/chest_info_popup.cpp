/*
 * Lists a chest's contents, picks the buttons that fit its source, and turns a tap into one
 * request to the server. Init stores the chest, source, price and callbacks; Open checks the
 * balance and hands the action built by OpenRequest to Dismiss, so the request goes out after the
 * popup has closed. The request functions share one Opening, which holds the callbacks moved out
 * of the popup and stays alive through the lambdas' shared pointers. Results come back through
 * OnOpenResult, which updates the profile before it runs callbacks or starts the opening display.
 */
#include "meta/rewards/chest_info_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_quest.h"
#include "data/rest/battle_pass.h"
#include "data/rest/chest.h"
#include "data/rest/coop.h"
#include "data/rest/currency.h"
#include "data/rest/inbox.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "engine/anim/animator.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/chest_reward_item.h"
#include "meta/rewards/reward_refusal.h"
#include "meta/rewards/towers_drop_display.h"
#include "platform/ads_manager.h"
#include "profile/pending_takes.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

using Type = ChestRewardItemType;

// The entry of a list by rank from 1, the last one for a rank beyond it.
int AtRank(const List<std::int32_t>& byRank, int rank) {
  // For {10, 20, 30}, rank 2 gives 20, rank 9 gives 30 and rank 0 gives 10. An empty list gives 0,
  // so callers can add the value to a base amount unconditionally.
  return byRank.empty() ? 0 : byRank[std::clamp(rank - 1, 0, byRank.count() - 1)];
}

// Adds up the rules of one rarity into a single row. The row's type is `first` plus the rarity, so
// the four-way match holds only while the item types follow `first` in the same order as the
// rarities. Rules of 5 pieces at chance 1 and 3 pieces at chance 0.5 give min 5, max 8 and a row
// that is not guaranteed.
void AddUnitRows(std::vector<ChestContentRow>& rows, const List<Ref<LibChestItem>>& rules,
                 Type first, int rank) {
  for (int rarity = 0; rarity < kRarityCount; ++rarity) {
    int total = 0;
    int guaranteed = 0;
    for (const Ref<LibChestItem>& rule : rules) {
      if (static_cast<int>(rule->rarity) != rarity) {
        continue;
      }
      const int pieces = rule->count + AtRank(rule->countRank, rank);
      total += pieces;
      // A random rule does not count towards the guaranteed pieces, even at chance 1.
      if (rule->chance >= 1 && !rule->random) {
        guaranteed += pieces;
      }
    }
    // A rarity without pieces gets no row.
    if (total > 0) {
      rows.push_back({.type = static_cast<Type>(static_cast<int>(first) + rarity),
                      .min = guaranteed,
                      .max = total,
                      .guaranteed = guaranteed == total});
    }
  }
}

// What an opening needs once the popup has moved on: it may show another chest by then, or be
// gone. The profile takes the result all the same.
struct Opening {
  // Without a result nothing happens: neither callback runs and the display stays untouched.
  // Otherwise the profile comes first, so that `onOpen` reads the new state. `onOpenEnd` goes to
  // the display, which runs it at its end, or runs right here when the display is gone. Both
  // callbacks are moved out, so this is meant to succeed once per Opening.
  void OnOpenResult(const Ref<ChestOpenResult>& result) {
    if (!result) {
      return;
    }
    ProfileExtension::UpdateChestOpen(*contexts, *result);
    Invoke(std::move(onOpen));
    if (display) {
      display->Init(*contexts, result, std::move(onOpenEnd));
    } else {
      Invoke(std::move(onOpenEnd));
    }
  }

  // Used when the answer arrives, so the contexts must outlive the request; the display may not,
  // and is tested before use.
  Contexts* contexts;
  Action onOpen, onOpenEnd;
  Handle<ChestOpenInfoPopup> display;
};

// "/chest/open" and "/shop/chestBuy" tell the balance first, and may open nothing. Refused while
// the balance covers the price, or for nothing, the chests stay to be taken, and the player hears
// why.
template <class Answer>
void ApplyPurchase(Opening& opening, const Answer& answer, const Ref<LibCurrency>& price) {
  // The balance must be stored before the check below, which compares the price with what the
  // server says the player has. With a price of 100 and no result, a balance of 150 brings the
  // refusal message, and a balance of 40 brings none.
  ProfileExtension::UpdateCurrency(*opening.contexts, answer.currency);
  if (answer.result) {
    opening.OnOpenResult(answer.result);
    GlobalExtension::RefreshBadges(opening.contexts->global, BadgeRefreshType::ALL);
  } else if (!price || ProfileExtension::EnoughCurrency(opening.contexts->profile, *price)) {
    TellRewardRefused();
  }
}

// Missing data becomes a null result, which OnOpenResult ignores.
Ref<ChestOpenResult> ResultOf(const Ref<CurrencyRes>& data) {
  return data ? data->chestOpenResult : nullptr;
}

using SharedOpening = std::shared_ptr<Opening>;
// Opens `chests` chests through the chest call, then runs its action.
using ChestCall = std::function<void(int chests, Action then)>;

// Builds the call without sending anything. The inner lambda holds `opening` until the answer has
// been applied. `then` runs after ApplyPurchase whether or not a chest was opened.
ChestCall OpenByChest(const SharedOpening& opening, const Ref<LibCurrency>& price, int chest,
                      bool test) {
  return [opening, price, chest, test](int chests, Action then) {
    RestOf(*opening->contexts)
        .ChestOpen(price, chest, chests, test,
                   [opening, price, then = std::move(then)](const Ref<ChestOpenRes>& answer) {
                     ApplyPurchase(*opening, *answer, price);
                     Invoke(then);
                   });
  };
}

// The keys are stored even when no chest was opened, since OnOpenResult returns by itself on a
// null result. The badges are refreshed last, after both updates. `onOpen` runs inside
// OnOpenResult, so before the keys of this answer are stored.
Action CoopRequest(const SharedOpening& opening, bool all, bool test) {
  return [opening, all, test] {
    RestOf(*opening->contexts)
        .CoopOpenChest(all, test, [opening](const Ref<CoopOpenChestRes>& answer) {
          opening->OnOpenResult(answer->result);
          ProfileExtension::PSetCoopKeys(opening->contexts->profile, answer->keys);
          GlobalExtension::RefreshBadges(opening->contexts->global, BadgeRefreshType::COOP);
        });
  };
}

// Both reward lists, free and paid, are replaced from the answer whichever track the chest came
// from, and the badges are refreshed after that.
Action PvpRewardRequest(const SharedOpening& opening, int index, bool payed, bool test) {
  return [opening, index, payed, test] {
    RestOf(*opening->contexts)
        .PvpTakeReward(index, payed, test, [opening](const Ref<PvpTakeRewardRes>& answer) {
          opening->OnOpenResult(ResultOf(answer->data));
          opening->contexts->profile.ReplacePvpRewards(answer->rewards, answer->rewardsPayed);
          GlobalExtension::RefreshBadges(opening->contexts->global, BadgeRefreshType::PVP);
        });
  };
}

// The support chest opens after an advertisement that was shown to its end. It is taken as the
// player chooses the video, before the popup has closed: a game that ends during the video, or
// before the answer, asks for the chest at
// its next start, as a close of the game in the popup would have spent the offer. A video that is
// not watched to its end spends it too.
Action SupportRequest(Contexts* contexts, const ChestCall& openByChestCall, int chest) {
  // This runs while the request is being built, before Dismiss, and not inside the returned
  // action.
  const int note = PendingTakes::NoteSupportChest(*contexts, chest);
  // If the note is not kept, an empty action is returned: the popup closes and no video starts.
  if (!PendingTakes::Kept({note})) {
    return {};
  }
  // `opening` is not captured by name here; the copy of `openByChestCall` keeps it alive through
  // the video.
  return [contexts, openByChestCall, note] {
    AdsBootstrapExtension::ShowAdsAsync(
        BootstrapController::Instance(), AdsPlace::SUPPORT_CHEST,
        [contexts, openByChestCall, note](bool shown, Action confirm) {
          if (!shown) {
            return PendingTakes::Forget(note);
          }
          // The note is forgotten in the follow-up, after the answer has been applied. Forgetting
          // it before the call would lose the chest if the game ended in between. `confirm` waits
          // for the same moment.
          openByChestCall(
              /*chests=*/1, [note, confirm = std::move(confirm)] {
                PendingTakes::Forget(note);
                Invoke(confirm);
              });
          // The quest counts the watched video, so it does not wait for the chest's answer.
          ContextsIdExtensions::AddQuestValue(*contexts, QuestValueType::WATCH_ADS, 1,
                                              kNoQuestItem);
        });
  };
}

// The call names the shop entry by `id` and sends no price; the price serves ApplyPurchase, to
// tell a refusal from a short balance.
Action ShopChestRequest(const SharedOpening& opening, int id, const Ref<LibCurrency>& price,
                        bool test) {
  return [opening, id, price, test] {
    RestOf(*opening->contexts)
        .ShopChestBuy(id, test, [opening, price](const Ref<ShopChestBuyRes>& answer) {
          ApplyPurchase(*opening, *answer, price);
        });
  };
}

// The message is held by reference count, so its id and type stay readable after the inbox list
// has been replaced.
Action InboxRequest(const SharedOpening& opening, const Ref<InboxItem>& item, bool test) {
  return [opening, item, test] {
    RestOf(*opening->contexts)
        .InboxTakeReward(item->id, item->type, test,
                         [opening](const Ref<InboxRewardTakeRes>& answer) {
                           opening->OnOpenResult(ResultOf(answer->data));
                         });
  };
}

// The season's level, points and chest limit are stored before the result is handled, so an
// `onOpen` that counts the remaining chests already reads the new numbers. They are stored even
// when no chest was opened.
Action InfinityRewardRequest(const SharedOpening& opening, int season, int count) {
  return [opening, season, count] {
    RestOf(*opening->contexts)
        .BattlePassTakeInfinityReward(
            season, count, [opening](const Ref<BattlePassTakeInfinityRewardRes>& answer) {
              ProfileExtension::PSetBattlePass(opening->contexts->profile, answer->battlePassLevel,
                                               answer->battlePassPoints,
                                               answer->battlePassChestLimit);
              opening->OnOpenResult(answer->result);
            });
  };
}

}  // namespace

QX_BEHAVIOUR(ChestInfoPopup);
QX_FIELDS(ChestInfoPopup, PopupController, chestIcon, chestImage, titleText, buttonsContainer,
          closeButton, openButton, videoButton, openAllButton, openText, openAllText,
          openResultPopup, priceContainer, priceText, priceGoldIcon, priceCrystalIcon,
          chestRewardItemPrefab, guaranteedRewardsGrid, possibleRewardsGrid, possibleRewardsObject,
          openInfoButton, towersDropDisplay, towersDisplay, towersDisplayScroll);

void ChestInfoPopup::OnCreate() {
  closeButton->onClick.Connect(this, &ChestInfoPopup::OnClose);
  openButton->onClick.Connect(this, &ChestInfoPopup::OnOpen);
  // The video button shares the open button's handler; OpenRequest starts the video because of the
  // source, not because of the button.
  videoButton->onClick.Connect(this, &ChestInfoPopup::OnOpen);
  openAllButton->onClick.Connect(this, &ChestInfoPopup::OnOpenAll);
  openInfoButton->onClick.Connect(this, &ChestInfoPopup::ToggleDropChances);
}

// The contents

std::vector<ChestContentRow> ChestInfoPopup::Contents(const LibChest& chest, int rank) {
  std::vector<ChestContentRow> rows;
  // Gold and crystals are shown as a range from 0 and stay in the guaranteed list, as `guaranteed`
  // defaults to true. Gold of 100 with a rank entry of 50 gives a row from 0 to 150.
  const auto addAmount = [&](Type type, int amount) {
    if (amount > 0) {
      rows.push_back({.type = type, .min = 0, .max = amount});
    }
  };
  addAmount(Type::GOLD, chest.gold + AtRank(chest.goldRank, rank));
  addAmount(Type::CRYSTAL, chest.crystal + AtRank(chest.crystalRank, rank));
  // Cosmetic items come in an exact number, so min equals max.
  const auto addItems = [&](Type type, int count) {
    if (count > 0) {
      rows.push_back({.type = type, .min = count, .max = count});
    }
  };
  addItems(Type::EMOJI, chest.emojis);
  addItems(Type::AVATAR, chest.avatars);
  addItems(Type::AVATAR_FRAME, chest.avatarFrames);
  addItems(Type::FLAG, chest.flags);
  // The first type passed here is the common one, from which AddUnitRows counts up by rarity.
  AddUnitRows(rows, chest.towers, Type::TCOMMON, rank);
  AddUnitRows(rows, chest.defenders, Type::DCOMMON, rank);
  return rows;
}

void ChestInfoPopup::Init(Contexts& contexts, int chest, int count, ChestSource source,
                          Ref<LibCurrency> price, int svalue, bool buttons, bool close,
                          Action onOpen, Action onOpenEnd) {
  PopupController::Init(contexts);
  _chest = chest;
  _count = count;
  _source = source;
  _price = std::move(price);
  _svalue = svalue;
  // The message shown now, so that the opening takes it whatever becomes of the list meanwhile.
  const List<Ref<InboxItem>>& inbox = contexts.global.inbox().items;
  // `svalue` is a list position for the INBOX source alone. A position outside the list leaves the
  // item null, which OpenRequest refuses with a Check unless InitInbox sets the item afterwards.
  _inboxItem = source == ChestSource::INBOX && inbox.hasIndex(svalue) ? inbox[svalue] : nullptr;
  _onOpen = std::move(onOpen);
  _onOpenEnd = std::move(onOpenEnd);
  // The popup object can be shown again, so drop chances left open for an earlier chest are hidden
  // here.
  towersDisplay->SetActive(false);
  const Ref<LibChest> lib = LibraryOf(contexts).GetChest(chest);
  Check(lib != nullptr, "No chest {}", chest);
  FillContents(*lib);
  // Needs `_source`, `_count` and `_price`, which are set above.
  FillButtons(buttons, close);
  Show();
}

void ChestInfoPopup::InitInbox(Contexts& contexts, Ref<InboxItem> item, int chest, int count,
                               int index, bool buttons, Action onOpen) {
  // Init must come first: it sets `_inboxItem` from the list position, and the assignment below
  // then replaces that with the message the caller meant.
  Init(contexts, chest, count, ChestSource::INBOX, nullptr, index, buttons, /*close=*/true,
       std::move(onOpen));
  _inboxItem = std::move(item);
}

void ChestInfoPopup::FillContents(const LibChest& chest) {
  // Rows from an earlier chest would otherwise stay beside the new ones.
  guaranteedRewardsGrid->DestroyChildren();
  possibleRewardsGrid->DestroyChildren();
  towersDropDisplay->Init(contexts(), chest);
  bool anyPossible = false;
  for (const ChestContentRow& row : Contents(chest, contexts().profile.rank().value)) {
    // The grid is chosen by the row's flag, so the order of Contents is kept within each grid.
    CreateReward(row.guaranteed ? *guaranteedRewardsGrid : *possibleRewardsGrid, row.type, row.min,
                 row.max);
    anyPossible = anyPossible || !row.guaranteed;
  }
  // The section of possible rewards disappears when all rows are guaranteed.
  possibleRewardsObject->SetActive(anyPossible);
  chestImage->SetSprite(std::string_view(chest.skin));
  chestIcon->Play("idle");
  titleText->Set(chest.title);
}

void ChestInfoPopup::CreateReward(Node& grid, ChestRewardItemType type, int min, int max) {
  chestRewardItemPrefab.Instantiate(grid).Init(type, min, max);
}

void ChestInfoPopup::ToggleDropChances() {
  const bool shown = !towersDisplay->activeSelf();
  towersDisplay->SetActive(shown);
  if (shown) {
    // The list starts from the same scroll position each time it is shown, wherever it was left.
    towersDisplayScroll->SetVerticalPosition(1);
  }
}

// The buttons

ChestButtons ChestInfoPopup::ButtonsFor(ChestSource source, int count, bool priced) {
  switch (source) {
    // A paid reward of the rank track is taken as a free one is, one at a time.
    case ChestSource::INBOX:
    case ChestSource::PVP_NORMAL:
    case ChestSource::PVP_PAYED:
      return {.container = true, .open = true, .openText = "str_open"};
    case ChestSource::SUPPORT:
      // A support chest has no plain open button; the video is the one way to it.
      return {.container = true, .video = true};
    default:
      // A count of 0 shows no buttons, 1 shows the open button, and 3 shows both, the open button
      // then reading "str_open_one". A price takes precedence over the count, so a priced set of 3
      // reads "str_buy".
      return {.container = count > 0,
              .open = count > 0,
              .openAll = count > 1,
              .openText = priced      ? "str_buy"
                          : count > 1 ? "str_open_one"
                                      : "str_open"};
  }
}

void ChestInfoPopup::FillButtons(bool buttons, bool close) {
  const ChestButtons shown = ButtonsFor(_source, _count, _price != nullptr);
  // Without `buttons` the whole container is hidden, so the states set on the buttons below do not
  // matter then.
  buttonsContainer->SetActive(buttons && shown.container);
  openButton->SetActive(shown.open);
  openAllButton->SetActive(shown.openAll);
  videoButton->SetActive(shown.video);
  if (!shown.openText.empty()) {
    openText->Set(shown.openText);
  }
  openAllText->Set(Format("{0} ({1})", Localize("str_open_all"), _count));
  priceContainer->SetActive(_price != nullptr);
  if (_price) {
    // A price in another currency shows neither icon, just the number.
    priceGoldIcon->SetActive(_price->type == CurrencyType::GOLD);
    priceCrystalIcon->SetActive(_price->type == CurrencyType::CRYSTAL);
    priceText->SetNumber(_price->value);
  }
  openButton->SetInteractable(true);
  closeButton->SetActive(close);
}

// The opening

void ChestInfoPopup::Open(bool all) {
  // Compares with the balance known to the client, which spares a request that cannot be paid. The
  // server still decides, and ApplyPurchase handles its refusal.
  if (_price && !ProfileExtension::EnoughCurrency(contexts().profile, *_price)) {
    return AskToShop();
  }
  // A second tap during the closing must not build another request: the first has already moved
  // the callbacks out, and a support chest would be noted twice.
  if (isClosing()) {
    return;
  }
  // OpenRequest runs before Dismiss starts, so whatever it reads from the members is captured
  // before the popup can be set up for another chest.
  Dismiss(OpenRequest(all));
}

// The request for the server that opens the chest, which the popup sends once it has closed.
Action ChestInfoPopup::OpenRequest(bool all) {
  // The callbacks are moved, not copied, so the popup has none left after this. A second request
  // from the same Init would run without them.
  auto opening = std::make_shared<Opening>(
      Opening{&contexts(), std::move(_onOpen), std::move(_onOpenEnd), openResultPopup});
  const bool test = contexts().global.testTowers().value;
  // Made for all sources, though just SUPPORT, OTHER and RATING use it; making it sends nothing.
  const ChestCall openByChestCall = OpenByChest(opening, _price, _chest, test);
  switch (_source) {
    case ChestSource::COOP:
      return CoopRequest(opening, all, test);
    case ChestSource::PVP_NORMAL:
    case ChestSource::PVP_PAYED:
      return PvpRewardRequest(opening, _svalue, _source == ChestSource::PVP_PAYED, test);
    case ChestSource::SUPPORT:
      return SupportRequest(opening->contexts, openByChestCall, _chest);
    case ChestSource::SHOP_CHEST:
      return ShopChestRequest(opening, _svalue, _price, test);
    case ChestSource::INBOX:
      // InboxRequest reads the item's id and type when it is sent, so a missing message has to
      // stop here.
      Check(_inboxItem != nullptr, "No inbox message at {}", _svalue);
      return InboxRequest(opening, _inboxItem, test);
    case ChestSource::BATTLE_PASS_INF:
      // With 4 chests counted, "open all" asks for 4 and the single button for 1.
      return InfinityRewardRequest(opening, _svalue, all ? _count : 1);
    // A shop slot sells its chests together for one price: all of them open at once, or the
    // player would pay for several and get one.
    case ChestSource::OTHER:
      // `all` plays no part here. The lower bound of 1 means that a count of 0 still asks for one
      // chest.
      return [openByChestCall, chests = std::max(_count, 1)] { openByChestCall(chests, {}); };
    case ChestSource::RATING:
      return [openByChestCall] { openByChestCall(/*chests=*/1, {}); };
  }
  // A source without a case above gives an empty action: the popup closes and nothing is
  // requested.
  return {};
}

void ChestInfoPopup::AskToShop() {
  const bool gold = _price->type == CurrencyType::GOLD;
  const bool crystal = _price->type == CurrencyType::CRYSTAL;
  // The dialog may be answered after this popup is gone, so the lambda keeps a handle that it can
  // test, and a pointer to the global context instead of reaching it through the popup.
  const Handle<ChestInfoPopup> self = this;
  GlobalContext* const global = &contexts().global;
  SharedUI().dialog->Init(
      {},
      [self, global, gold, crystal] {
        // One flag at most is set, by the currency of the price. A price in neither currency still
        // asks for the shop, with both flags false.
        const Action move = [global, gold, crystal] {
          global->ReplaceMoveToShop(gold, crystal, /*clan=*/false, /*gears=*/false);
        };
        if (self) {
          // The move to the shop is passed to Dismiss to run after the closing; without the popup
          // it runs at once.
          self->Dismiss(move);
        } else {
          move();
        }
      },
      {}, gold ? "str_no_gold_title" : "str_no_crystal_title", "str_buy_in_shop_body", "str_no",
      "str_yes", /*isClose=*/true);
}

}  // namespace qx
