#include "local_server/chat/chat_text_bound.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/chat/chat_message.h"
#include "data/meta/lib_clan.h"
#include "data/wire/chat_protocol.h"
#include "engine/serial/json.h"
#include "local_server/rules/player_name.h"

namespace qx::local::ChatTextBound {
namespace {

constexpr std::int32_t kWidest = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kWidestTime = std::numeric_limits<std::int64_t>::max();
// What a player may type JSON writes at its widest as a control character, escaped in six bytes;
// a clan's name holds none, but may hold characters of four bytes. Names of players and ids hold
// letters and digits only.
constexpr std::string_view kWidestTyped = "\x01";
constexpr std::string_view kWidestInAName = "\xF0\x9F\x98\x80";
constexpr std::string_view kPlain = "x";
// User ids, battle ids, regions, and the device's time in a room's name, all with room to spare.
constexpr std::size_t kWidestId = 64;
// A battle has two sides, each a player or the bot.
constexpr int kPlayersInABattle = 2;
// Room for a client that is newer than the game data.
constexpr std::size_t kSlack = 2;

String Widest(std::size_t characters, std::string_view character = kPlain) {
  std::string text;
  for (std::size_t i = 0; i < characters; ++i) {
    text += character;
  }
  return String(std::move(text));
}

ChatMessageHeader WidestHeader() {
  return {.avatar = kWidest,
          .avatarFrame = kWidest,
          .name = Widest(PlayerName::kLongestName),
          .time = kWidestTime,
          .role = ClanRoleType::OWNER};
}

List<Ref<TowerInfo>> WidestDeck(const LibraryData& library) {
  List<Ref<TowerInfo>> deck = List<Ref<TowerInfo>>::Empty();
  for (int i = 0; i < library.globals->deckTowersCount; ++i) {
    deck.push_back(Share(TowerInfo{.id = kWidest, .level = kWidest}));
  }
  return deck;
}

ChatMessageBattleResultData WidestResult(const LibraryData& library) {
  const std::size_t clanName = std::max(library.clan->maxLengthClanName, 0);
  ChatMessageBattleResultData result{.battleType = BattleType::LEAGUES,
                                     .users = List<Ref<ChatMessageBattleUserData>>::Empty(),
                                     .winnerUserId = Widest(kWidestId),
                                     .waves = kWidest,
                                     .nBattleId = Widest(kWidestId)};
  for (int i = 0; i < kPlayersInABattle; ++i) {
    result.users.push_back(Share(ChatMessageBattleUserData{
        .userId = Widest(kWidestId),
        .name = Widest(PlayerName::kLongestName),
        .avatarId = kWidest,
        .avatarFrameId = kWidest,
        .clanId = Widest(kWidestId),
        .clanName = Widest(clanName, kWidestInAName),
        .clanEmblem = Share(ClanEmblem{.back = kWidest, .middle = kWidest, .front = kWidest})}));
  }
  return result;
}

}  // namespace

std::size_t LargestHonest(const LibraryData& library) {
  ChatMessageTextData text{WidestHeader()};
  text.msg = Widest(ChatProtocol::kMaxTypedCharacters, kWidestTyped);
  ChatMessageDeckData deck{WidestHeader()};
  deck.deck = WidestDeck(library);
  ChatMessageBattleData battle{WidestHeader()};
  battle.battleType = BattleType::CLAN_WAR_DUEL;
  battle.deck = WidestDeck(library);
  battle.roomId = Widest(kWidestId);
  battle.serverRegion = Widest(kWidestId);
  return std::max({Json::Write(text).size(), Json::Write(deck).size(), Json::Write(battle).size(),
                   Json::Write(WidestResult(library)).size()});
}

std::size_t Largest(const LibraryData& library) {
  return kSlack * LargestHonest(library);
}

}  // namespace qx::local::ChatTextBound
