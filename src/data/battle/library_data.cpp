/*
 * Finds records of the loaded game data by id. A lookup by id either walks its list or, for the
 * four kinds that IndexBattleRecords covers, first tries a table from id to list position and
 * falls back to the walk. The table is only a hint: the record it points to must prove to have the
 * asked id, so a table that was never built costs time and nothing else. Quests, leagues and clan
 * emblems sit inside a parent record that may be absent, and that case is handled before the
 * search.
 */
#include "data/battle/library_data.h"

#include "data/battle/library_records.h"

namespace qx {
namespace {

// Larger ids are found by a search, so that a stray one cannot blow up the index.
constexpr std::int32_t kMaxIndexedId = 0xffff;

// Steps over null entries and gives an absent reference when nothing matches.
template <class T>
Ref<T> FindById(const List<Ref<T>>& records, std::int32_t id) {
  return records.Find([id](const Ref<T>& record) { return record && record->id == id; });
}

template <class T>
Ref<T> FindById(const List<Ref<T>>& records, std::int32_t id, const std::vector<int>& positions) {
  // The position can be -1, for an id that no record had, or lie past the end of a list that has
  // since shrunk, so it is checked as well as the id.
  if (id >= 0 && id < std::ssize(positions) && records.hasIndex(positions[id])) {
    const Ref<T>& record = records[positions[id]];
    if (record && record->id == id) {
      return record;
    }
  }
  // An id that no record has ends here too, at the price of a full walk.
  return FindById(records, id);
}

// Builds the table from id to position, with -1 for the gaps. Records with the ids 5, 2, 5 give
// {-1, -1, 1, -1, -1, 0}: position 2 is written for id 5 first, then replaced by position 0.
template <class T>
std::vector<int> PositionsOf(const List<Ref<T>>& records) {
  std::vector<int> positions;
  // Backwards, so that the first of two equal ids wins.
  for (int position = records.count() - 1; position >= 0; --position) {
    const std::int32_t id = records[position] ? records[position]->id : -1;
    if (id >= 0 && id <= kMaxIndexedId) {
      // The maximum keeps the table from shrinking when a small id comes after a large one.
      positions.resize(std::max<std::size_t>(positions.size(), id + 1), -1);
      positions[id] = position;
    }
  }
  return positions;
}

}  // namespace

// The lists must be filled before this call, because the tables hold positions as they are now. A
// further call replaces the old tables.
void LibraryData::IndexBattleRecords() {
  _bulletPositions = PositionsOf(bullets);
  _towerPositions = PositionsOf(towers);
  _monsterPositions = PositionsOf(monsters);
  _pathObjectPositions = PositionsOf(pathObjects);
}

Ref<LibBullet> LibraryData::GetBullet(std::int32_t id) const {
  return FindById(bullets, id, _bulletPositions);
}

Ref<LibTower> LibraryData::GetTower(std::int32_t id) const {
  return FindById(towers, id, _towerPositions);
}

Ref<LibDefender> LibraryData::GetDefender(std::int32_t id) const {
  return FindById(defenders, id);
}

Ref<LibMonster> LibraryData::GetMonster(std::int32_t id) const {
  return FindById(monsters, id, _monsterPositions);
}

Ref<LibBoard> LibraryData::GetBoard(std::int32_t id) const {
  return FindById(boards, id);
}

Ref<LibBattle> LibraryData::GetBattle(std::int32_t id) const {
  return FindById(battles, id);
}

Ref<LibPathObject> LibraryData::GetPathObject(std::int32_t id) const {
  return FindById(pathObjects, id, _pathObjectPositions);
}

Ref<LibSpecialCell> LibraryData::GetSpecialCell(std::int32_t id) const {
  return FindById(specialCells, id);
}

Ref<LibChest> LibraryData::GetChest(std::int32_t id) const {
  return FindById(chests, id);
}

Ref<LibEmoji> LibraryData::GetEmoji(std::int32_t id) const {
  return FindById(emojis, id);
}

Ref<LibEmojiCollection> LibraryData::GetEmojiCollection(std::int32_t id) const {
  return FindById(emojiCollections, id);
}

Ref<LibTutorial> LibraryData::GetTutorial(std::int32_t id) const {
  return FindById(tutorials, id);
}

Ref<LibRating> LibraryData::GetRating(std::int32_t id) const {
  return FindById(ratings, id);
}

Ref<LibAvatar> LibraryData::GetAvatar(std::int32_t id) const {
  return FindById(avatars, id);
}

Ref<LibAvatarFrame> LibraryData::GetAvatarFrame(std::int32_t id) const {
  return FindById(avatarFrames, id);
}

Ref<LibFlag> LibraryData::GetFlag(std::int32_t id) const {
  return FindById(flags, id);
}

Ref<LibSku> LibraryData::GetSku(std::int32_t id) const {
  return FindById(skus, id);
}

Ref<LibOffer> LibraryData::GetOffer(std::int32_t id) const {
  return FindById(offers, id);
}

Ref<LibBuff> LibraryData::GetBuff(std::int32_t id) const {
  return FindById(buffs, id);
}

Ref<LibQuest> LibraryData::GetQuest(std::int32_t id) const {
  return quests ? FindById(quests->quests, id) : nullptr;
}

Ref<LibLeague> LibraryData::GetLeague(std::int32_t id) const {
  return leagues ? FindById(leagues->leagues, id) : nullptr;
}

Ref<LibClanEmblemElement> LibraryData::GetEmblem(EmblemType emblemType, std::int32_t id) const {
  return FindById(GetEmblems(emblemType), id);
}

// The reference points into the clan record, or into a shared empty one when there are no clan
// rules, so it must not outlive that clan record.
const List<Ref<LibClanEmblemElement>>& LibraryData::GetEmblems(EmblemType emblemType) const {
  static const LibClan kNoClanRules;
  const LibClan& rules = clan ? *clan : kNoClanRules;
  switch (emblemType) {
    case EmblemType::Front:
      return rules.emblemFrontElements;
    case EmblemType::Middle:
      return rules.emblemMiddleElements;
    case EmblemType::Back:
      return rules.emblemBackElements;
  }
  Fail("emblemType is out of range: {}", static_cast<int>(emblemType));
}

}  // namespace qx
