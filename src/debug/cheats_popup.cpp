#include "debug/cheats_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/rest/pvp.h"
#include "ecs/contexts.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

std::optional<std::int32_t> PositiveNumber(const std::string& text) {
  const std::optional<std::int32_t> number = Text::ParseInt(text);
  return number && *number > 0 ? number : std::nullopt;
}

}  // namespace

QX_BEHAVIOUR(CheatsPopup);
QX_FIELDS(CheatsPopup, PopupController, _closeButton, _setPvpRankButton, _coopKeysAddButton,
          _coopKeysTakeResetButton, _coopKeysTakeFullButton, _duplicateRequestButton);

void CheatsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &CheatsPopup::OnBack);
  _setPvpRankButton->onClick.Connect(this, [this] {
    AskNumber("str_cheat_set_pvp_rank",
              [&contexts = contexts()](int rank) { SetPvpRank(contexts, rank); });
  });
  _coopKeysAddButton->onClick.Connect(this, [this] {
    AskNumber("str_cheat_coop_keys_add",
              [&contexts = contexts()](int count) { AddCoopKeys(contexts, count); });
  });
  _coopKeysTakeResetButton->onClick.Connect(this, [this] { SetCoopKeysTake(contexts(), 0); });
  _coopKeysTakeFullButton->onClick.Connect(this,
                                           [this] { SetCoopKeysTake(contexts(), kFullKeysTake); });
  _duplicateRequestButton->onClick.Connect(this, [this] { RestOf(contexts()).DuplicateRequest(); });
}

void CheatsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  Show();
}

void CheatsPopup::AskNumber(std::string_view header, std::function<void(int)> then) {
  SharedUI().input->Init(
      [then = std::move(then)](const std::string& text) {
        if (const std::optional<std::int32_t> number = PositiveNumber(text)) {
          then(*number);
        }
      },
      {}, header, "str_cheat_number_body", "str_ok", "str_cheat_number_placeholder",
      InputField::ContentType::IntegerNumber,
      [](const std::string& text) { return PositiveNumber(text).has_value(); });
}

int CheatsPopup::PointsOfRank(const Contexts& contexts, int rank) {
  const LibPvP& pvp = *LibraryOf(contexts).pvp;
  const int clamped = std::clamp(rank, 1, std::max(1, pvp.maxRank));
  return pvp.rankRatings[clamped - 1];
}

void CheatsPopup::SetPvpRank(Contexts& contexts, int rank) {
  RestOf(contexts).PvpSetPoints(
      PointsOfRank(contexts, rank), [&contexts](const Ref<PvpSetPontsRes>& answer) {
        ProfileExtension::PSetPvpRank(contexts, answer->rank, answer->points);
      });
}

void CheatsPopup::AddCoopKeys(Contexts& contexts, int count) {
  RestOf(contexts).CoopAddKeys(count, [&contexts](int keys) {
    contexts.profile.ReplaceCoopKeys(keys);
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::COOP);
  });
}

void CheatsPopup::SetCoopKeysTake(Contexts& contexts, int target) {
  RestOf(contexts).CoopAddKeysTake(
      target - contexts.profile.coopKeysTake().value,
      [&contexts](int keysTake) { contexts.profile.ReplaceCoopKeysTake(keysTake); });
}

}  // namespace qx
