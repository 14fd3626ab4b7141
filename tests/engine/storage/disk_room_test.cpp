#include "engine/storage/disk_room.h"

#include <gtest/gtest.h>

#include "engine/storage/path_error.h"

namespace qx {
namespace {

// A disk that has room only when the test says so.
struct Disk {
  bool full = true;
  int written = 0;

  void Write() {
    if (full) {
      throw DiskFullError("/games/quorvex", "Cannot write: No space left on device");
    }
    ++written;
  }
};

// Each write that finds no room is tried again until it finds some; the game hears of the full disk
// once, and again only when the disk fills anew after every write has been made.
TEST(DiskRoomTest, KeepsEachWriteUntilThereIsRoomAndTellsOnceEachTimeTheDiskFills) {
  DiskRoom room;
  Disk disk;
  const DiskFullError full("/games/quorvex", "full");
  room.Lacking(full, "settings", [&] { disk.Write(); });
  room.Lacking(full, "configs", [&] { disk.Write(); });
  room.Lacking(full, "settings", [&] { disk.Write(); });  // a newer one in its place
  EXPECT_EQ(room.TakeNews(), "/games/quorvex");
  EXPECT_EQ(room.TakeNews(), std::nullopt);

  room.Retry();
  EXPECT_TRUE(room.isLacking());
  room.Lacking(full, "services.log", [&] { disk.Write(); });
  EXPECT_EQ(room.TakeNews(), std::nullopt) << "told already while the disk stays full";

  disk.full = false;
  room.Retry();
  EXPECT_EQ(disk.written, 3);
  EXPECT_FALSE(room.isLacking());
  room.Retry();
  EXPECT_EQ(disk.written, 3);

  disk.full = true;
  room.Lacking(full, "settings", [&] { disk.Write(); });
  EXPECT_EQ(room.TakeNews(), "/games/quorvex");
  // A write of its own that found room leaves nothing to try again.
  room.Found("settings");
  EXPECT_FALSE(room.isLacking());
}

}  // namespace
}  // namespace qx
