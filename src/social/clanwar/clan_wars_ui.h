// The clan-war page of the clans tab: the war's stage, day bonus, fuel and points with the
// checkpoints, the player's buffs, and the clans of the war, from which the player besieges a
// clan, places defenders and repairs; and the duel. It is the only road to duels and sieges.
#pragma once

#include "ecs/profile/profile_context.h"
#include "engine/routine/routine.h"
#include "ui/menu/menu_base_ui.h"

namespace qx {

class Button;
class ChestInfoPopup;
class ClanEmblemView;
class ClanWarBuffsPanel;
class ClanWarClanChoosePopup;
class ClanWarClanDisplayPopup;
class ClanWarClanRepairInfoView;
class ClanWarDuelPopup;
class ClanWarInfoPopup;
class ClanWarInfoResultsPopup;
class ClanWarSceneStage;
class Image;
class Label;
class LocalizationText;
class NewClanWarAnimPopup;
class ProgressView;
class RefreshTimerView;
struct ClanWarClanInfo;
struct LibChest;
struct LibClanWarCheckpoint;
struct LibCurrency;

// A checkpoint of the stage's bar, or the main prize after them.
class ClanWarRewardView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void InitCheckpoint(Contexts& contexts, const LibClanWarCheckpoint& checkpoint, int points,
                      int maxPoints);
  // The main prize: the first place's reward.
  void InitPrize(Contexts& contexts, const LibCurrency* reward);
  // A tap on the chest previews it there.
  void SetPreview(ChestInfoPopup* popup);

 protected:
  void OnCreate() override;

 private:
  void InitReward(Contexts& contexts, const LibCurrency* reward);
  void Preview();

  Handle<Button> _button;
  Handle<Image> _icon;
  Handle<Node> _check;
  Handle<Label> _label;
  Handle<ChestInfoPopup> _preview;
  Contexts* _contexts = nullptr;
  int _chest = 0;  // the reward's chest and count
  int _count = 0;
};

// One clan of the war: its emblem, name, points and marks. A tap shows its airship.
class ClanWarClanView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const Ref<ClanWarClanInfo>& clan, bool own, Action onTap);

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<ClanEmblemView> _emblem;
  Handle<Label> _nameText, _pointsText;
  Handle<LocalizationText> _statusText;
  Handle<Node> _ownMark;
  Action _onTap;
};

class ClanWarsUI : public MenuBaseUI, public IClanWarInfoListener {
 public:
  // What keeps the player from duelling, besieging, repairing or placing defenders.
  enum class Block { None, Cooldown, NoFuel };

  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts) override;
  void Refresh() override;
  void OnActive(bool active) override;
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

  // Goes to the war: the lock below its rank, the previous war's results or the wait, the intro,
  // then the page.
  void Open(Action onClose);
  void Close();
  bool isOpen() const;

  // The page waits for the previous war's results, or for a war to begin.
  static bool ResultsFirst(const ProfileContext& profile);
  static Block ActionBlock(const Contexts& contexts);
  // The text of a block, with the time left of the cooldown; empty for none.
  static std::string BlockText(const Contexts& contexts, Block block, bool siege);
  // Writes the cooldown's text on the label every second while the cooldown lasts.
  static Routine CountCooldown(const Contexts* contexts, Handle<Label> text, bool siege);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowPage();
  void RefreshInfo();
  void RefreshClanInfo();
  void RefreshClans();
  void OpenClan(const Ref<ClanWarClanInfo>& clan);
  void StoreShownWar(bool save);
  void PlayIntroIfDue();
  // Counts the join cooldown down, and at its end replaces the war's record with itself, so that
  // its screens redraw.
  Routine EndCooldown();

  Handle<Button> backButton, infoButton, duelButton, siegeButton;
  Handle<Image> duelIcon;
  Handle<LocalizationText> stageText, bonusText, pointsText;
  Handle<Label> blockText;
  Handle<RefreshTimerView> stateTimer;
  List<Handle<Image>> fuelIcons;
  Handle<ProgressView> progressBar;
  List<Handle<ClanWarRewardView>> checkpoints;
  Handle<ClanWarBuffsPanel> buffsPanel;
  Handle<ClanWarSceneStage> sceneStage;
  List<Handle<ClanWarClanView>> clanViews;
  Handle<ClanWarDuelPopup> duelPopup;
  Handle<ClanWarInfoPopup> infoPopup;
  Handle<ClanWarInfoResultsPopup> resultsPopup;
  Handle<ClanWarClanDisplayPopup> displayPopup;
  Handle<ClanWarClanChoosePopup> choosePopup;
  Handle<NewClanWarAnimPopup> introPopup;
  Handle<ChestInfoPopup> chestInfoPopup;

  Contexts* _contexts = nullptr;
  Action _onClose;
  RoutineHandle _cooldown;
  bool _active = false;
};

}  // namespace qx
