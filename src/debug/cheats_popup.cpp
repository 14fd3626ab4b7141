/*
 * Wires the popup's buttons to static functions that change the account through the REST
 * controller or the profile helpers. A tap either runs its function at once or first opens a
 * shared dialog that asks for a number, an id or a confirmation. Where a cheat changes the
 * player's profile, the answer's values are copied in afterwards, so the client shows what the
 * server settled on. The static functions take the contexts and not the popup, so their pending
 * answers do not depend on it staying open.
 */
#include "debug/cheats_popup.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/global_extension.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/rest/battle_pass.h"
#include "data/rest/clan_war.h"
#include "data/rest/pvp.h"
#include "ecs/contexts.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"

namespace qx {
namespace {

// How the server's collection log names what the cheats add.
constexpr char kCheatSource[] = "cheats";

// The conditional covers the whole test: with `positive`, a parsed 0 or -3 gives nothing and 7
// gives 7; without it, all three pass.
std::optional<std::int32_t> NumberOf(const std::string& text, bool positive) {
  const std::optional<std::int32_t> number = Text::ParseInt(text);
  return number && (!positive || *number > 0) ? number : std::nullopt;
}

// What the clan-war cheats change shows once the war is fetched again.
template <class Answer>
auto RefetchingClanWar(Contexts& contexts) {
  // The answer is ignored, so the fetch starts whatever it holds. The contexts are captured by
  // reference and must outlive the request.
  return [&contexts](const Ref<Answer>&) {
    RestController& rest = RestOf(contexts);
    rest.StartRoutine(rest.ClanWarGetInfoAsync());
  };
}

}  // namespace

QX_BEHAVIOUR(CheatsPopup);
QX_FIELDS(CheatsPopup, PopupController, _closeButton, _setPvpRankButton, _coopKeysAddButton,
          _coopKeysTakeResetButton, _coopKeysTakeFullButton, _battlePassActivateButton,
          _battlePassAddPointsButton, _ratingsPeriodButton, _ratingsUpdateButton,
          _clanWarAddPointsButton, _clanWarResetFuelButton, _clanWarGenDataButton,
          _clanWarDestroyDefendersButton, _addTowerButton, _addDefenderButton,
          _duplicateRequestButton, _appReviewButton, _resetProgressButton);

void CheatsPopup::OnCreate() {
  // Shares OnBack with the back action, so both ways out end in the same Dismiss.
  _closeButton->onClick.Connect(this, &CheatsPopup::OnBack);
  CreateButtons();
}

void CheatsPopup::CreateButtons() {
  // Builds a tap handler that asks first. The header is kept as a view inside the handler, so it
  // must point to text that outlives the button, as the literals below do.
  const auto asking = [this](std::string_view header, bool positive,
                             void (*cheat)(Contexts&, int)) {
    return [this, header, positive, cheat] {
      // The contexts are read at the tap, not while the buttons are wired, and the dialog's
      // callback then holds them instead of the popup.
      AskNumber(header, positive, [&contexts = contexts(), cheat](int n) { cheat(contexts, n); });
    };
  };
  const auto doing = [this](void (*cheat)(Contexts&)) {
    return [this, cheat] { cheat(contexts()); };
  };
  // The rank is clamped to the track, so any whole number goes.
  _setPvpRankButton->onClick.Connect(this, asking("str_cheat_set_pvp_rank", false, SetPvpRank));
  _coopKeysAddButton->onClick.Connect(this, asking("str_cheat_coop_keys_add", true, AddCoopKeys));
  _coopKeysTakeResetButton->onClick.Connect(this, [this] { SetCoopKeysTake(contexts(), 0); });
  _coopKeysTakeFullButton->onClick.Connect(this,
                                           [this] { SetCoopKeysTake(contexts(), kFullKeysTake); });
  _battlePassActivateButton->onClick.Connect(this, doing(ActivateBattlePass));
  _battlePassAddPointsButton->onClick.Connect(
      this, asking("str_cheat_battle_pass_add_points", true, AddBattlePassPoints));
  _ratingsPeriodButton->onClick.Connect(this, doing(EndRatingPeriods));
  _ratingsUpdateButton->onClick.Connect(this, doing(UpdateRatings));
  _clanWarAddPointsButton->onClick.Connect(
      this, asking("str_cheat_clan_war_add_points", true, AddClanWarPoints));
  _clanWarResetFuelButton->onClick.Connect(this, doing(ResetClanWarFuel));
  _clanWarGenDataButton->onClick.Connect(this, doing(GenerateClanWarData));
  _clanWarDestroyDefendersButton->onClick.Connect(this, doing(DestroyClanWarDefenders));
  // The id is looked up in the same library that AddTower reads, so an id that passes here is one
  // it can dereference.
  _addTowerButton->onClick.Connect(this, [this] {
    AskId(
        "str_cheat_add_tower",
        [this](int id) { return LibraryOf(contexts()).GetTower(id) != nullptr; }, AddTower);
  });
  _addDefenderButton->onClick.Connect(this, [this] {
    AskId(
        "str_cheat_add_defender",
        [this](int id) { return LibraryOf(contexts()).GetDefender(id) != nullptr; }, AddDefender);
  });
  _duplicateRequestButton->onClick.Connect(this, [this] { RestOf(contexts()).DuplicateRequest(); });
  _appReviewButton->onClick.Connect(this, [] { RestController::AppReview(); });
  _resetProgressButton->onClick.Connect(this, [this] {
    // The confirmation keeps a pointer to the contexts, so it does not need the popup when the
    // player answers.
    Contexts* all = &contexts();
    SharedUI().dialog->Init(
        {}, [all] { ResetProgress(*all); }, {}, "Reset progress?", "Reset progress?", "str_no",
        "str_yes", /*isClose=*/true);
  });
}

void CheatsPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  Show();
}

void CheatsPopup::AskNumber(std::string_view header, bool positive, std::function<void(int)> then) {
  SharedUI().input->Init(
      [then = std::move(then), positive](const std::string& text) {
        // Parsed again on submission, although the same test is also handed to the dialog below,
        // so `then` never gets a number that breaks the rule.
        if (const std::optional<std::int32_t> number = NumberOf(text, positive)) {
          then(*number);
        }
      },
      {}, header, positive ? "str_cheat_number_body" : "str_cheat_any_number_body", "str_ok",
      "str_cheat_number_placeholder", InputField::ContentType::IntegerNumber,
      [positive](const std::string& text) { return NumberOf(text, positive).has_value(); });
}

void CheatsPopup::AskId(std::string_view header, std::function<bool(int)> exists,
                        std::function<void(Contexts&, int)> then) {
  // One test serves both the dialog's check and the submission. Text that is no number and an id
  // without a record both give nothing. `exists` is copied in, since the dialog outlasts this
  // call.
  const auto found = [exists](const std::string& text) -> std::optional<std::int32_t> {
    const std::optional<std::int32_t> id = Text::ParseInt(text);
    return id && exists(*id) ? id : std::nullopt;
  };
  SharedUI().input->Init(
      [this, found, then = std::move(then)](const std::string& text) {
        if (const std::optional<std::int32_t> id = found(text)) {
          then(contexts(), *id);
        }
      },
      {}, header, "str_cheat_id_body", "str_ok", "str_cheat_id_placeholder",
      InputField::ContentType::IntegerNumber,
      [found](const std::string& text) { return found(text).has_value(); });
}

int CheatsPopup::PointsOfRank(const Contexts& contexts, int rank) {
  const LibPvP& pvp = *LibraryOf(contexts).pvp;
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs ordered bounds. With a
  // maxRank of 30, rank 0 becomes 1 and reads index 0, while 99 becomes 30 and reads index 29.
  const int clamped = std::clamp(rank, 1, std::max(1, pvp.maxRank));
  return pvp.rankRatings[clamped - 1];
}

void CheatsPopup::SetPvpRank(Contexts& contexts, int rank) {
  RestOf(contexts).PvpSetPoints(
      PointsOfRank(contexts, rank), [&contexts](const Ref<PvpSetPontsRes>& answer) {
        // Stores the rank and points of the answer, not the ones asked for.
        ProfileExtension::PSetPvpRank(contexts, answer->rank, answer->points);
      });
}

void CheatsPopup::AddCoopKeys(Contexts& contexts, int count) {
  RestOf(contexts).CoopAddKeys(count, [&contexts](int keys) {
    // The answer is the new total, so it replaces the old one; the badges are refreshed after
    // that, to see the new count.
    contexts.profile.ReplaceCoopKeys(keys);
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::COOP);
  });
}

void CheatsPopup::SetCoopKeysTake(Contexts& contexts, int target) {
  // From a counter of 150, a target of 200 sends 50 and a target of 0 sends -150. The difference
  // starts from the client's own counter, so that must match the server's to land on the target.
  RestOf(contexts).CoopAddKeysTake(
      target - contexts.profile.coopKeysTake().value,
      [&contexts](int keysTake) { contexts.profile.ReplaceCoopKeysTake(keysTake); });
}

void CheatsPopup::ActivateBattlePass(Contexts& contexts) {
  RestOf(contexts).BattlePassActivate([&contexts](const Ref<BattlePassActivateRes>& answer) {
    // Without an answer the profile and the badges stay as they were.
    if (!answer) {
      return;
    }
    ProfileExtension::PSetBattlePassActive(contexts.profile, answer->active, /*plus=*/false);
    GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::BATTLE_PASS);
  });
}

void CheatsPopup::AddBattlePassPoints(Contexts& contexts, int points) {
  RestOf(contexts).BattlePassAddPoints(
      points, [&contexts](const Ref<BattlePassAddPointsRes>& answer) {
        if (!answer) {
          return;
        }
        // Level, points and chest limit are set together from one answer, before the badges are
        // refreshed from them.
        ProfileExtension::PSetBattlePass(contexts.profile, answer->level, answer->points,
                                         answer->chestLimit, /*init=*/false);
        GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::BATTLE_PASS);
      });
}

// The server tells the client to ask the ratings again by its push channel.
void CheatsPopup::EndRatingPeriods(Contexts& contexts) {
  RestOf(contexts).RatingsCheatPeriod();
}

void CheatsPopup::UpdateRatings(Contexts& contexts) {
  RestOf(contexts).RatingsCheatUpdate();
}

void CheatsPopup::AddClanWarPoints(Contexts& contexts, int points) {
  // The template argument names the answer type of this request, so that the shared callback fits
  // its signature.
  RestOf(contexts).ClanWarAddPoints(points, RefetchingClanWar<ClanWarAddPointsRes>(contexts));
}

void CheatsPopup::ResetClanWarFuel(Contexts& contexts) {
  RestOf(contexts).ClanWarResetFuel(RefetchingClanWar<ClanWarResetFuelRes>(contexts));
}

void CheatsPopup::GenerateClanWarData(Contexts& contexts) {
  RestOf(contexts).ClanWarGenDataCheat(RefetchingClanWar<ClanWarGenDataCheatRes>(contexts));
}

void CheatsPopup::DestroyClanWarDefenders(Contexts& contexts) {
  RestOf(contexts).ClanWarDestroyDefenders(RefetchingClanWar<ClanWarDestroyDefendersRes>(contexts));
}

void CheatsPopup::AddTower(Contexts& contexts, int towerId) {
  // The lookup is dereferenced unchecked, so the id must exist in the library; AskId ensures that
  // for the button. One piece is added per call.
  ProfileExtension::AddTower(contexts, *LibraryOf(contexts).GetTower(towerId), 1, kCheatSource);
}

void CheatsPopup::AddDefender(Contexts& contexts, int defenderId) {
  // Needs an existing id, as AddTower does.
  ProfileExtension::AddDefender(contexts, *LibraryOf(contexts).GetDefender(defenderId), 1,
                                kCheatSource);
}

void CheatsPopup::ResetProgress(Contexts& contexts) {
  RestController& rest = RestOf(contexts);
  // The new sign-in starts from the reset's callback, because one sent alongside it could still
  // load the old progress.
  rest.ResetProgress([&rest] { rest.StartRoutine(rest.Relogin()); });
}

}  // namespace qx
