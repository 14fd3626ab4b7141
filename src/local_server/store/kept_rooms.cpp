/*
 * Stores rooms as MessagePack in Base64 text, one row each, and turns the rows back into rooms. A
 * write clears the table and fills it again inside one transaction, so a failure midway leaves the
 * former rows in place. A read decodes each row under its own guard.
 */
#include "local_server/store/kept_rooms.h"

#include "engine/base/log.h"
#include "engine/crypto/base64.h"
#include "engine/serial/msgpack.h"
#include "local_server/store/database.h"

namespace qx::local::KeptRooms {

// An empty `rooms` just clears the table. Two rooms with the same name and version break the
// primary key, which throws before the commit.
void Write(Database& database, const std::vector<KeptRoom>& rooms, DateTime now) {
  Transaction transaction(database);
  database.Run("DELETE FROM kept_rooms");
  for (const KeptRoom& room : rooms) {
    database.Run("INSERT INTO kept_rooms (name, version, kept_at, room) VALUES (?, ?, ?, ?)",
                 {std::string_view(room.name), std::string_view(room.version),
                  now.ToUnixMilliseconds(), Base64::Encode(MsgPack::Write(room))});
  }
  transaction.Commit();
}

std::vector<Entry> Read(Database& database) {
  std::vector<Entry> entries;
  // Rows of one write share `kept_at`, so the name settles their order.
  for (const Database::Row& row :
       database.Run("SELECT name, kept_at, room FROM kept_rooms ORDER BY kept_at, name")) {
    Guarded("kept room", [&] {
      const std::optional<Bytes> bytes = Base64::Decode(row[2]);
      Check(bytes.has_value(), "the kept room {} is no Base64", row[0]);
      const Ref<KeptRoom> room = MsgPack::Read<KeptRoom>(*bytes);
      Check(room && room->options, "the kept room {} is empty", row[0]);
      entries.push_back({*room, DateTime::FromUnixMilliseconds(std::stoll(row[1]))});
    });
  }
  return entries;
}

}  // namespace qx::local::KeptRooms
