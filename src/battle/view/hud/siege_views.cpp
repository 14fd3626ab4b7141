/*
 * Both views read the siege from the progress context. The card is filled once, by `Init`, and
 * does not follow later changes. The skulls register on the current defender's entity in
 * `OnStart`, are redrawn at each change it reports and leave it in `OnDestroy`. Without a siege
 * neither does anything.
 */
#include "battle/view/hud/siege_views.h"

#include <algorithm>

#include "battle/core/rules.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/player/player_info.h"
#include "data/rest/clan_emblem.h"
#include "ecs/contexts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/library_icons.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

constexpr std::string_view kUnknownClan = "UnKnownClan";
constexpr std::string_view kUnknownUser = "UnknownUser";

}  // namespace

QX_BEHAVIOUR(SiegePlayerInfo);
QX_FIELDS(SiegePlayerInfo, Behaviour, _clanEmblem, _clanNameText, _avatar, _avatarFrame,
          _playerNameText);

void SiegePlayerInfo::Init(Contexts& contexts) {
  if (!contexts.progress.hasSiege()) {
    return;
  }
  const PlayerInfo& attacked = *contexts.progress.siege().attackedUserInfo;
  _clanEmblem->SetActive(attacked.clan != nullptr);
  if (attacked.clan && attacked.clan->emblem) {
    _clanEmblem->Init(contexts, *attacked.clan->emblem);
  }
  // The cast makes both arms views, so no string is built only to be shown; a player without a
  // clan gets the fixed name.
  _clanNameText->SetText(attacked.clan ? std::string_view(attacked.clan->name) : kUnknownClan);
  const LibraryData& library = Rules::Library(contexts);
  if (_avatar) {
    ShowLibraryIcon(*_avatar, library.GetAvatar(attacked.avatar));
  }
  if (_avatarFrame) {
    ShowLibraryIcon(*_avatarFrame, library.GetAvatarFrame(attacked.avatarFrame));
  }
  _playerNameText->SetText(attacked.name.empty() ? kUnknownUser : std::string_view(attacked.name));
  // The panel is measured by what it shows at once, not at the frame's end.
  const Canvas* canvas = node().GetInParents<Canvas>();
  // A canvas may be nested in others: the climb goes on from each one's parent until the root, or
  // ends with null, and then nothing is rebuilt.
  while (canvas && !canvas->isRoot()) {
    canvas = canvas->node().parent()->GetInParents<Canvas>();
  }
  if (canvas) {
    RectTransform::Of(canvas->node())->RebuildLayout();
  }
}

QX_BEHAVIOUR(SiegeStateView);
QX_FIELDS(SiegeStateView, Behaviour, _skulls);

// The first redraw waits for the first change.
void SiegeStateView::OnStart() {
  ProgressContext& progress = Contexts::sharedInstance().progress;
  if (progress.hasSiege() && progress.hasCurrentDefender()) {
    progress.currentDefenderEntity()->AddCurrentDefenderListener(this);
    _listening = true;
    // A rejoined siege may be past its first defenders before the row comes up.
    OnCurrentDefender(*progress.currentDefenderEntity(), progress.currentDefender().value);
  }
}

void SiegeStateView::OnCurrentDefender(ProgressEntity&, int value) {
  // `value` counts the defenders already beaten: of 5 with `value` 2, 3 remain and skulls 0 to 2
  // stay up. With more remaining than there are skulls, the whole row is up.
  const int remaining = Contexts::sharedInstance().progress.siege().defenders.count() - value;
  for (int i = 0; i < _skulls.count(); ++i) {
    _skulls[i]->SetActive(i < remaining);
  }
}

int SiegeStateView::ShownSkulls() const {
  return static_cast<int>(
      std::ranges::count_if(_skulls, [](const auto& skull) { return skull->activeSelf(); }));
}

void SiegeStateView::OnDestroy() {
  ProgressContext& progress = Contexts::sharedInstance().progress;
  // Only a view that added itself may remove itself, and the component or its listeners may be
  // gone by now.
  if (_listening && progress.hasCurrentDefender() &&
      progress.currentDefenderEntity()->hasCurrentDefenderListener()) {
    progress.currentDefenderEntity()->RemoveCurrentDefenderListener(this);
  }
}

}  // namespace qx
