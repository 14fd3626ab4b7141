// The rewards that the client decides (quests, daily bonuses, free slots of the shop), the clan
// shop's re-rolls for a price, and the support chest, whose answers the game has not seen yet. Each
// is noted in the settings, and in a file of its own beside them (`PendingTakesCopy`), before its
// take is marked spent in the save, and forgotten with its answer: either file found damaged and
// set aside at a start leaves the notes whole in the other. A game that ends in between, killed or
// out of power, asks for it again at its next start under the same source. The server counts each
// take by its key and against what the stored save shows spent, so it answers one that it has paid
// already with `change` false: nothing is lost, and nothing is paid twice.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/meta/lib_currency.h"
#include "engine/serial/record.h"
#include "engine/storage/settings.h"

namespace qx {

struct Contexts;
struct ChestOpenRes;
struct CurrencyRes;

enum class PendingTakeKind : std::int32_t {
  QUEST,
  DAILY_BONUS,
  SHOP_SLOT,
  CLAN_SHOP_SLOT,
  CLAN_SHOP_REROLL,
  SUPPORT_CHEST
};
QX_ENUM(PendingTakeKind, QUEST, DAILY_BONUS, SHOP_SLOT, CLAN_SHOP_SLOT, CLAN_SHOP_REROLL,
        SUPPORT_CHEST);

struct PendingTake {
  PendingTakeKind kind{};
  // The quest's id, the bonus's id, the slot's number counted from 1, the number of re-rolls
  // made before the re-roll, or the support chest's id.
  std::int32_t id = 0;
  // The quest's group, or the bonus's step after the take.
  std::int32_t mark = 0;
  String source;
  Ref<LibCurrency> reward;  // or a re-roll's price
  bool test = false;
  std::int32_t note = 0;  // filled by `Note`
  String shelf;           // for a re-roll, the shelf that it replaces (`ClanShelfText`)
};
QX_JSON(PendingTake, kind, id, mark, source, reward, test, note, shelf);

// The second copy of the notes, under the same key as in the settings; other notes that must
// outlive damaged settings are kept in it too.
class PendingTakesCopy : public Settings {
 public:
  using Settings::Settings;
  static constexpr char kFileName[] = "pending_takes.json";

  // Saves `settings`, and writes `keys` of them into the copy of the current stage as well.
  static void Mirror(Settings& settings, std::span<const char* const> keys);
  // At a start whose settings were found damaged, or none: takes `keys` back from `copy` when it
  // holds the first of them and the settings do not.
  static void TakeBack(Settings& settings, const Settings& copy, std::span<const char* const> keys);
  // The folder whose full disk keeps both `settings` and the copy of the current stage from
  // holding their latest values; none while either holds them.
  static std::optional<std::string> LackingRoom(const Settings& settings);
  // Tells the player that what was asked was not done for want of room in `folder`.
  static void RefuseForRoom(const std::string& folder);
};

namespace PendingTakes {

// The setting that holds the notes.
inline constexpr char kSetting[] = "pendingTakes";

// Notes the takes and writes the settings at once; answers their notes, to forget them by.
std::vector<int> Note(const Contexts& contexts, std::vector<PendingTake> takes);
void Forget(int note);
// Whether the last `Note` reached the disk, in either file. A take whose notes found no room in
// either would be lost with a game that stopped before there was room: it is not made. Its notes
// are forgotten, and the player hears where to make room.
bool Kept(const std::vector<int>& notes);

// Asks for the take that `Note` has noted, and forgets it with the answer, which goes on to
// `done`.
void Ask(Contexts& contexts, const PendingTake& take, int note,
         std::function<void(const Ref<CurrencyRes>&)> done);

// A re-roll of the clan shop, unlike a take, is charged before it is saved: `ChargeReroll` asks the
// server for its price, and `done` hears whether it was paid. The caller rolls the shelf, saves,
// and forgets the note once the save is answered. The server charges a re-roll once for each that
// the stored save shows, so one asked for again after a game gone before that save is answered as
// paid without a second charge.
void ChargeReroll(Contexts& contexts, const PendingTake& take,
                  std::function<void(bool paid, const Ref<LibCurrency>& balance)> done);
// Rolls the clan shop anew for the re-roll that `take` notes, saves, and forgets the note.
void TakeReroll(Contexts& contexts, const PendingTake& take, Action saved = {});

// The support chest is taken as the player chooses its video: it is noted before the video, and
// its note forgotten with the answer, or when the video is not watched to its end. The server opens
// a support chest only while the defeats that earn it are counted, and answers one opened already
// with nothing.
int NoteSupportChest(const Contexts& contexts, int chest);
// Asks the server to open the support chest `chest`; `done` hears the answer.
void AskForSupportChest(Contexts& contexts, int chest,
                        std::function<void(const Ref<ChestOpenRes>&)> done);

// At the profile's load: asks again for each take that an earlier game or session noted and whose
// answer it never saw. A take that the loaded save does not show spent never reached the server,
// since each is asked for only once its save is in: it is forgotten, and offered again. A re-roll
// is asked for again while the loaded shelf is the one that it replaces, and is forgotten once
// another shows. A support chest is asked for, and its opening told in the main menu.
void AskAgain(Contexts& contexts);

}  // namespace PendingTakes
}  // namespace qx
