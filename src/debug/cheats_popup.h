// The developer's shortcuts of the battle tab, shown only with the cheats flag: the PvP rank, the
// co-op keys and the keys taken from their storage, the battle pass, the ratings' periods, the
// clan war, a tower or a defender of the game data by its id, a request sent twice to test the
// server's answer to a repeat, the store's review flow and a fresh start of the account's progress.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
struct Contexts;

class CheatsPopup : public PopupController {
 public:
  // The keys-taken counter of the storage that the second reset sets.
  static constexpr int kFullKeysTake = 200;

  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

  // The rank points of `rank`, clamped to the track's ranks.
  static int PointsOfRank(const Contexts& contexts, int rank);
  static void SetPvpRank(Contexts& contexts, int rank);
  static void AddCoopKeys(Contexts& contexts, int count);
  // Moves the keys-taken counter to `target` by the difference.
  static void SetCoopKeysTake(Contexts& contexts, int target);
  static void ActivateBattlePass(Contexts& contexts);
  static void AddBattlePassPoints(Contexts& contexts, int points);
  // Ends the player's rating periods at once; the server has the ratings screens ask again.
  static void EndRatingPeriods(Contexts& contexts);
  static void UpdateRatings(Contexts& contexts);
  // The clan-war cheats fetch the war again once the server has done them.
  static void AddClanWarPoints(Contexts& contexts, int points);
  static void ResetClanWarFuel(Contexts& contexts);
  static void GenerateClanWarData(Contexts& contexts);
  static void DestroyClanWarDefenders(Contexts& contexts);
  // One of the library's tower or defender: a new one, or a piece more of one already owned. Test
  // ones too.
  static void AddTower(Contexts& contexts, int towerId);
  static void AddDefender(Contexts& contexts, int defenderId);
  // Starts the account afresh on the server, and signs in again to load it.
  static void ResetProgress(Contexts& contexts);

 protected:
  void OnCreate() override;

 private:
  // Gives each cheat its button.
  void CreateButtons();
  // Asks for a whole number and hands it on when it is one; with `positive` only above 0.
  void AskNumber(std::string_view header, bool positive, std::function<void(int)> then);
  // Asks for the id of a record that `exists` finds, and hands it on.
  void AskId(std::string_view header, std::function<bool(int)> exists,
             std::function<void(Contexts&, int)> then);

  Handle<Button> _closeButton, _setPvpRankButton, _coopKeysAddButton, _coopKeysTakeResetButton,
      _coopKeysTakeFullButton, _battlePassActivateButton, _battlePassAddPointsButton,
      _ratingsPeriodButton, _ratingsUpdateButton, _clanWarAddPointsButton, _clanWarResetFuelButton,
      _clanWarGenDataButton, _clanWarDestroyDefendersButton, _addTowerButton, _addDefenderButton,
      _duplicateRequestButton, _appReviewButton, _resetProgressButton;
};

}  // namespace qx
