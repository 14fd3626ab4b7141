#include "core/disk_full_notice.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/storage/disk_room.h"
#include "engine/time/clock.h"
#include "ui/framework/localization_text.h"

namespace qx {

void DiskFullNotice::Execute() {
  DiskRoom& room = Service<DiskRoom>();
  const DateTime now = Service<Clock>().UtcNow();
  if (room.isLacking() && (now >= _nextTry || now + kRetryEvery < _nextTry)) {
    _nextTry = now + kRetryEvery;
    room.Retry();
  }
  const BootstrapUI* ui = BootstrapUI::FindInstance();
  if (ui == nullptr) {
    return;
  }
  // The word of the game's own files goes once they have all found room, as it says they will: up
  // still, behind the server's word of its own full disk say, it would be read only after the
  // room was made, and tell of a disk that has room.
  if (_toldOpening && ui->info && (!ui->info->isOpen() || ui->info->opening() != *_toldOpening)) {
    _toldOpening.reset();
  }
  if (_toldOpening && !room.isLacking()) {
    ui->info->Hide();
    _toldOpening.reset();
  }
  // While the server's word of trouble is up, as of its own full disk, this one waits: the room
  // that the player makes for the server may well be room for these files too. So it does behind
  // any other message, which it would write over, as the chat's of a message that was not sent,
  // and while the battle in play says over its board that the disk is full, a word that the game
  // would otherwise put over the board as it plays on.
  const GlobalContext& global = Contexts::sharedInstance().global;
  const NetworkController* rooms = global.hasBootstrap() && global.bootstrap().value
                                       ? BootstrapController::Instance().networkController.get()
                                       : nullptr;
  if (rooms && rooms->battleNotKeptFolder()) {
    // The battle's word says more, of the same disk: this one, up since before it, goes.
    if (_toldOpening && ui->info && ui->info->isOpen()) {
      ui->info->Hide();
      _toldOpening.reset();
    }
    return;
  }
  if ((ui->networkError && ui->networkError->isOpen()) || (ui->info && ui->info->isOpen())) {
    return;
  }
  // The room may have been made since the last try, while a message was up: tried once more, the
  // files that find it are not told of.
  if (room.hasNews()) {
    room.Retry();
  }
  if (const std::optional<std::string> folder = room.TakeNews()) {
    Tell("str_disk_full_own_body", *folder);
    if (ui->info) {
      _toldOpening = ui->info->opening();
    }
  }
}

void DiskFullNotice::Tell(std::string_view bodyKey, const std::string& folder) {
  const BootstrapUI* ui = BootstrapUI::FindInstance();
  if (ui == nullptr || !ui->info) {
    return;
  }
  ui->info->Init({}, "str_disk_full_header", Localize(bodyKey, folder), "str_ok");
}

}  // namespace qx
