#include "local_server/chat/chat_text_bound.h"

#include <gtest/gtest.h>

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/chat/chat_message.h"
#include "data/wire/chat_protocol.h"
#include "engine/serial/json.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

// What the game's client writes at its longest passes, and the bound grows with the game data's
// deck; the whole history of a subscription stays small.
TEST(ChatTextBound, TakesTheLongestMessagesOfTheClientAndNoMore) {
  const Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  const std::size_t largest = ChatTextBound::Largest(*library);

  std::string typed;
  for (int i = 0; i < ChatProtocol::kMaxTypedCharacters; ++i) {
    typed += "\xF0\x9F\x98\x80";  // a character of four bytes
  }
  ChatMessageTextData text{{.name = String(std::string(16, 'n'))}};
  text.msg = String(typed);
  EXPECT_LE(Json::Write(text).size(), ChatTextBound::LargestHonest(*library));
  ChatMessageDeckData deck{{.name = String("ann")}};
  deck.deck = List<Ref<TowerInfo>>::Empty();
  for (int i = 0; i < library->globals->deckTowersCount; ++i) {
    deck.deck.push_back(Share(TowerInfo{.id = 1000, .level = 10}));
  }
  EXPECT_LE(Json::Write(deck).size(), ChatTextBound::LargestHonest(*library));
  EXPECT_LT(largest, std::size_t{4096});

  library->globals->deckTowersCount += 100;
  EXPECT_GT(ChatTextBound::Largest(*library), largest);
}

}  // namespace
}  // namespace qx::local
