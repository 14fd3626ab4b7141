/*
 * Checks a shared battle result by rebuilding it: the text is read as a card, the stored result is
 * looked up by the battle type and id that the card names, and a card built from that result must
 * come out the same. The member's text thus only says where to look.
 */
#include "local_server/chat/shared_result.h"

#include "data/chat/battle_share.h"
#include "engine/serial/json.h"
#include "local_server/battle/battle_results.h"

namespace qx::local::SharedResult {
namespace {

template <class Result>
Ref<Result> Stored(Call& call, BattleType type, const std::string& battleId) {
  const std::optional<std::string> body = BattleResults::Find(call, type, battleId);
  return body ? Json::Read<Result>(*body) : Ref<Result>();
}

template <class Result>
bool FoughtIn(const Result& result, const std::string& userId) {
  const auto is = [&](const auto& user) { return user && user->userId == userId; };
  // Results come in two shapes, a list of `users` or a `winner` and a `looser`, and the shape is
  // picked at compile time. A null user matches nobody.
  if constexpr (requires { result.users; }) {
    return std::ranges::any_of(result.users, is);
  } else {
    return is(result.winner) || is(result.looser);
  }
}

// The card that the sender's client builds from the battle's result, or none when the sender did
// not fight in a battle of that type and id.
template <class Result>
Ref<ChatMessageBattleResultData> Card(Call& call, BattleType type, const std::string& battleId,
                                      const std::string& sender) {
  const Ref<Result> result = Stored<Result>(call, type, battleId);
  if (!result || !FoughtIn(*result, sender)) {
    return {};
  }
  // The coop card alone also depends on who shares it.
  if constexpr (std::is_same_v<Result, CoopBattleResult>) {
    return BattleShare::CreateShareData(*result, String(sender));
  } else {
    return BattleShare::CreateShareData(*result);
  }
}

Ref<ChatMessageBattleResultData> CardOfRecord(Call& call, const ChatMessageBattleResultData& card,
                                              const std::string& sender) {
  const std::string& battleId = card.nBattleId;
  switch (card.battleType) {
    case BattleType::PVP:
      return Card<PvpBattleResult>(call, card.battleType, battleId, sender);
    case BattleType::LEAGUES:
      return Card<LeaguesBattleResult>(call, card.battleType, battleId, sender);
    case BattleType::COOP:
      return Card<CoopBattleResult>(call, card.battleType, battleId, sender);
    case BattleType::CLAN_WAR_DUEL:
      return Card<ClanWarDuelBattleResult>(call, card.battleType, battleId, sender);
    case BattleType::CLAN_WAR_SIEGE:
      // The client never shares a siege.
      return {};
  }
  // Reached for a battle type outside the cases above, which has no card.
  return {};
}

}  // namespace

bool IsTrue(Call& call, const std::string& sender, const std::string& text) {
  try {
    const Ref<ChatMessageBattleResultData> card = Json::Read<ChatMessageBattleResultData>(text);
    if (!card || card->nBattleId.isNull()) {
      return false;
    }
    const Ref<ChatMessageBattleResultData> ofRecord = CardOfRecord(call, *card, sender);
    // Both sides pass through the same writer, so spacing in the member's text does not count, but
    // a differing value does.
    return ofRecord && Json::Write(*ofRecord) == Json::Write(*card);
  } catch (const std::exception&) {
    // A text that cannot be read is refused, and so is one whose lookup throws.
    return false;
  }
}

}  // namespace qx::local::SharedResult
