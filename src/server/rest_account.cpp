// The operations on the account, its save, its inbox and its cosmetics.
#include "core/global_extension.h"
#include "data/meta/lib_quest.h"
#include "data/rest/account.h"
#include "data/rest/cosmetics.h"
#include "data/rest/inbox.h"
#include "data/rest/profile.h"
#include "ecs/contexts.h"
#include "server/rest_post.h"

namespace qx {

void RestController::GetValues(Answer<CheckValuesRes> done) {
  PostData<endpoint::GetValues>({}, done);
}

// Of the answer only `confirm` is handed on. The refresh steps in `rest_checks.cpp` go on whatever
// its value, so for them the call matters for what it does at the server.
void RestController::ConfirmRefresh(Callback<bool> done) {
  PostData<endpoint::ConfirmRefresh>({}, Pass(done, &ConfirmRefreshRes::confirm));
}

bool RestController::isLoadingSave() const {
  // The transport exists only after `Init`, so this is false before it rather than a null access.
  return _transport && _transport->IsOpen(endpoint::GetSave::kPath);
}

void RestController::GetSave(Answer<SaveGetRes> done) {
  PostData<endpoint::GetSave>({.offset = Offset}, done);
}

// A caller gets one outcome or the other. The refusal's flag, which tells whether the player has
// heard why, is dropped because `refused` takes no argument. Calling an empty `std::function`
// directly would throw, hence `Invoke`.
void RestController::ResetProgress(Action done, Action refused) {
  PostUnread<endpoint::ResetProgress>({}, done, [refused](bool) { Invoke(refused); });
}

// The callback gets the inner `refresh` record, not the whole response. `CarryOutRefresh` turns
// its dates into the profile's next refresh times.
void RestController::GetRefreshData(Answer<RefreshData> done) {
  PostData<endpoint::GetRefreshData>({.offset = Offset}, Pass(done, &GetRefreshDataRes::refresh));
}

void RestController::TutorialComplete(Action done) {
  PostUnread<endpoint::TutorialComplete>({}, done);
}

void RestController::GetUserInfo(String getUserId, Answer<GetUserInfoRes> done) {
  PostData<endpoint::GetUserInfo>({.getUserId = getUserId}, done);
}

void RestController::InboxGet(Callback<const List<Ref<InboxItem>>&> done) {
  PostData<endpoint::InboxGet>({.offset = Offset}, Pass(done, &InboxGetRes::items));
}

void RestController::InboxMarkReaded(String id, Action done) {
  PostUnread<endpoint::InboxMarkReaded>({.id = id}, done);
}

void RestController::InboxTakeReward(String id, InboxItemType type, bool test,
                                     Answer<InboxRewardTakeRes> done) {
  PostData<endpoint::InboxTakeReward>({.id = id, .type = type, .test = test}, done);
}

void RestController::InboxTakeRewards(String id, InboxItemType type, bool test,
                                      Answer<InboxRewardsTakeRes> done) {
  PostData<endpoint::InboxTakeRewards>({.id = id, .type = type, .test = test}, done);
}

void RestController::AvatarsSetCurrent(int avatarId, Action done) {
  PostUnread<endpoint::AvatarsSetCurrent>({.avatarId = avatarId}, done);
}

void RestController::AvatarFramesSetCurrent(int avatarFrameId, Action done) {
  PostUnread<endpoint::AvatarFramesSetCurrent>({.avatarFrameId = avatarFrameId}, done);
}

void RestController::FlagsSetCurrent(int flagId, Action done) {
  PostUnread<endpoint::FlagsSetCurrent>({.flagId = flagId}, done);
}

void RestController::BoardsSetCurrent(int boardId, Action done) {
  PostUnread<endpoint::BoardsSetCurrent>({.boardId = boardId}, done);
}

// Unlike the calls that set a current cosmetic, this one sends the app version and hands back the
// answer.
void RestController::BoardsBuy(int boardId, Answer<BoardsBuyRes> done) {
  PostData<endpoint::BoardsBuy>({.version = AppVersion(), .boardId = boardId}, done);
}

void RestController::EmojisSetCurrent(List<int> emojis, Action done) {
  PostUnread<endpoint::EmojisSetCurrent>({.emojis = emojis}, done);
}

void RestController::EmojisUnnew(int emojiId, Action done) {
  PostUnread<endpoint::EmojisUnnew>({.emojiId = emojiId}, done);
}

void RestController::SetSaveData(List<std::uint8_t> data, List<Ref<UserTowerInfo>> deck,
                                 Callback<bool> done) {
  // The byte list and the deck are the method's own copies, so they are moved into the request.
  // The body of the answer is not read: that the save was taken is the whole result, so `done`
  // gets a plain true.
  PostUnread<endpoint::SetSaveData>(
      {.dataVersion = AppVersion(), .data = std::move(data), .deck = std::move(deck)},
      [done] { Invoke(done, true); });
}

void RestController::ChangeName(String name, Callback<bool> done) {
  // `name` and `done` are captured by value, since the answer comes after this method has
  // returned.
  PostData<endpoint::ChangeName>({.name = name}, [=, this](const Ref<ChangeNameRes>& res) {
    // The local name, the global context and the quest counter change together, and only for an
    // accepted name. When `change` is false all three keep their old state and `done` gets false.
    if (res->change) {
      Name = name;
      _contexts->global.ReplacePlayerName(name);
      ContextsIdExtensions::AddQuestValue(*_contexts, QuestValueType::CHANGE_NICKNAME, 1,
                                          kNoQuestItem);
    }
    // This comes last, so a callback that looks at the player's name already finds the new one.
    Invoke(done, res->change);
  });
}

Routine RestController::InboxGetAsync(Action done) {
  // The lambda fires its own copy of the latch while the routine waits on this one, so copies of a
  // latch have to share their state.
  const Latch stored;
  InboxGet([=, this](const List<Ref<InboxItem>>& items) {
    // The inbox goes in before the badges are refreshed, because the refresh works from the same
    // global context.
    _contexts->global.ReplaceInbox(items);
    GlobalExtension::RefreshBadges(_contexts->global, BadgeRefreshType::INBOX);
    stored();
  });
  // The callback does not run for a failure, so the routine stays here through the retries and
  // `done` finds the inbox already stored.
  co_await stored;
  Invoke(done);
}

}  // namespace qx
