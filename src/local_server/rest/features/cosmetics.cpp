// What the player wears and shows: avatar, frame, flag, board and the emoji bar, each only from
// what the player owns, and the boards that are sold.
#include "data/rest/cosmetics.h"

#include <set>

#include "data/battle/lib_board.h"
#include "data/battle/library_data.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/new_account.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

// Choosing an item is seeing it.
template <class Owned>
void PutOn(Owned& owned, std::int32_t& worn, std::int32_t id) {
  Require(owned.unlocked.Contains(id));
  worn = id;
  owned.news.RemoveAll([id](std::int32_t each) { return each == id; });
}

CommandRes SetAvatar(Call&, Account& account, const AvatarsSetCurrentReq& request) {
  PutOn(*account.avatars, account.info->avatar, request.avatarId);
  return kDone;
}

CommandRes SetAvatarFrame(Call&, Account& account, const AvatarFramesSetCurrentReq& request) {
  PutOn(*account.avatarFrames, account.info->avatarFrame, request.avatarFrameId);
  return kDone;
}

CommandRes SetFlag(Call&, Account& account, const FlagsSetCurrentReq& request) {
  PutOn(*account.flags, account.info->flag, request.flagId);
  return kDone;
}

// A new player's client also chooses the board that its start-board group drew.
CommandRes SetBoard(Call& call, Account& account, const BoardsSetCurrentReq& request) {
  Require(account.boards->unlocked.Contains(request.boardId) ||
          GiveStartBoard(call, account, request.boardId));
  account.boards->current = request.boardId;
  return kDone;
}

// A board that is owned already, or that the balance does not cover, is not unlocked and costs
// nothing; the answer then holds the balance as it stands.
BoardsBuyRes BuyBoard(Call& call, Account& account, const BoardsSetCurrentReq& request) {
  const Ref<LibBoard> board = call.library.GetBoard(request.boardId);
  Require(board && board->caseAchive == ItemCaseGetType::BUY && board->price);
  BoardsBuyRes result;
  if (account.boards->unlocked.Contains(board->id)) {
    result.currency = Wallet::Charge(account, {.value = 0, .type = board->price->type}).currency;
    return result;
  }
  const CurrencyRes paid = Wallet::Charge(account, *board->price);
  result.currency = paid.currency;
  if (paid.change) {
    account.boards->unlocked.push_back(board->id);
    result.unlock = true;
  }
  return result;
}

// The bar keeps its number of slots, and holds each owned emoji at most once.
CommandRes SetEmojis(Call&, Account& account, const EmojisSetCurrentReq& request) {
  SaveEmojis& emojis = *account.emojis;
  Require(request.emojis.count() == emojis.current.count());
  std::set<std::int32_t> seen;
  for (const std::int32_t id : request.emojis) {
    Require(emojis.unlocked.Contains(id) && seen.insert(id).second);
  }
  emojis.current = request.emojis;
  return kDone;
}

CommandRes UnnewEmoji(Call&, Account& account, const EmojisUnnewReq& request) {
  SaveEmojis& emojis = *account.emojis;
  Require(emojis.unlocked.Contains(request.emojiId));
  emojis.news.RemoveAll([id = request.emojiId](std::int32_t each) { return each == id; });
  return kDone;
}

}  // namespace

void AddCosmeticsRoutes(Routes& routes) {
  routes.Add<endpoint::AvatarsSetCurrent>(SetAvatar);
  routes.Add<endpoint::AvatarFramesSetCurrent>(SetAvatarFrame);
  routes.Add<endpoint::FlagsSetCurrent>(SetFlag);
  routes.Add<endpoint::BoardsSetCurrent>(SetBoard);
  routes.Add<endpoint::BoardsBuy>(BuyBoard);
  routes.Add<endpoint::EmojisSetCurrent>(SetEmojis);
  routes.Add<endpoint::EmojisUnnew>(UnnewEmoji);
}

}  // namespace qx::local
