// Before the clan-war page: the results and rewards of the previous war, once for each war, or
// while no war runs, the wait for the next one with its rewards and the clan's participants.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ChestClanWarReward;
class ChestInfoPopup;
class Label;
class LocalizationText;
struct ClanWarPrevInfo;
struct LibCurrency;

// The chests of a list of rewards; the views beyond it hide.
class ClanWarChestsView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const List<Ref<LibCurrency>>& rewards, ChestInfoPopup* info);

 private:
  List<Handle<ChestClanWarReward>> _chests;
};

// The rewards of the war to come and the participants that the clan has.
class ClanWarWaitView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, ChestInfoPopup* info);

 private:
  Handle<ClanWarChestsView> _rewards;
  Handle<LocalizationText> _noMembersText;
  Handle<Label> _countText;
};

// What the own clan earned in the previous war.
class ClanWarPrevRewardsView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const ClanWarPrevInfo& war, std::string_view clanId,
            ChestInfoPopup* info);

 private:
  void ShowStageReward(Contexts& contexts, const List<Ref<LibCurrency>>& rewards,
                       ChestInfoPopup* info);

  Handle<LocalizationText> _earnedText;
  Handle<Label> _pointsText;
  Handle<ClanWarChestsView> _rewards;
};

class ClanWarInfoResultsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // `onContinue` opens the clan-war page.
  void Init(Contexts& contexts, Action onContinue);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _closeButton, _continueButton;
  Handle<LocalizationText> _headerText;
  Handle<ClanWarWaitView> _waitView;
  Handle<ClanWarPrevRewardsView> _prevView;
  Handle<ChestInfoPopup> _chestInfoPopup;
  Action _onContinue;
};

}  // namespace qx
