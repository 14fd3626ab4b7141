// The developer's shortcuts of the battle tab, shown only with the cheats flag: the PvP rank, the
// co-op keys and the keys taken from their storage, and a request sent twice to test the server's
// answer to a repeat.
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

 protected:
  void OnCreate() override;

 private:
  // Asks for a whole number and hands it on when it is above 0.
  void AskNumber(std::string_view header, std::function<void(int)> then);

  Handle<Button> _closeButton, _setPvpRankButton, _coopKeysAddButton, _coopKeysTakeResetButton,
      _coopKeysTakeFullButton, _duplicateRequestButton;
  // PENDING: the clan-war entries (points, fuel, generated data, destroyed defenders) and the reset
  // of progress, with the server's paths of the clan-war step
};

}  // namespace qx
