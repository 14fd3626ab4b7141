// Finding a clan: the list of clans found, its rows, the extended search with its three filters,
// and the notice shown once the player has entered a clan.
#pragma once

#include "data/rest/clan_info.h"
#include "engine/tween/tween.h"
#include "ui/framework/dynamic_scroll.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class CanvasGroup;
class ClanEmblemView;
class InputField;
class Label;

using ClanClick = std::function<void(const Ref<ClanInfo>&)>;

// A row showing one clan: emblem, name, players out of the limit, and points. A tap reports the
// clan to the action from InitActions.
class ClanSearchItemScroll : public DynamicScrollItem<Ref<ClanInfo>> {
 public:
  void BindFields(FieldBinder& fields) override;

  // Must be called before Init, which reads the animation flag to decide how the row appears.
  void InitActions(ClanClick onClick, bool animation);
  void Init(Contexts& contexts, const Ref<ClanInfo>& clan, int index, const Rect& rect) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _button;
  Handle<ClanEmblemView> _clanEmblemView;
  Handle<CanvasGroup> canvasGroup;
  Handle<Label> clanName, clanPlayersNum, clanPvpPoints;

  ClanClick _onClick;
  // Kept from Init for the tap, which passes it to _onClick; null until then, and a tap does
  // nothing.
  Ref<ClanInfo> _clanInfo;
  bool _animation = false;
  // Held so that the next Init can stop a fade that is still running.
  Tween _fade;
};

class ClanSearchDynamicScroll : public DynamicScroll<Ref<ClanInfo>, ClanSearchItemScroll> {
 public:
  // Rows fade in with `animation`.
  void Init(Contexts& contexts, const List<Ref<ClanInfo>>& clans, ClanClick onClick,
            bool animation);

 protected:
  // Gives the row its action and flag, then lets the base class go on.
  void OnInitItem(Contexts& contexts, int index, const Rect& rect, bool firstPass) override;

 private:
  // The action and the flag are kept for the whole list, as rows are set up one by one through
  // OnInitItem.
  ClanClick _onClick;
  bool _animation = false;
};

// Shown once the player is in a clan; it only informs.
class ClanEnterInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> closeButton, acceptButton;
};

// Collects three filters for a search whose text comes from the opener. It shows no results: they
// go to the Found callback, and leaving through back or close calls nothing.
class ExtendedSearchPopup : public PopupController {
 public:
  using Found = std::function<void(const List<Ref<ClanInfo>>&)>;
  // Change per tap; the setters clamp the result, so a value at the limit needn't be a multiple of
  // the step.
  static constexpr int kMembersStep = 10;
  static constexpr int kPointsStep = 500;

  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, std::string search, Found onSearched);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  void SetLanguage(int index);
  void SetMembers(int members);
  void SetPoints(int points);
  void Submit();

  Handle<Label> clanLangText;
  Handle<Button> leftLang, rightLang;
  Handle<InputField> clanMembText;
  Handle<Button> leftMemb, rightMemb;
  Handle<InputField> clanPointsText;
  Handle<Button> leftPoints, rightPoints;
  Handle<Button> submit, close;

  std::string _search;
  // An index into the list of languages, not the language's own id, which Submit looks up when
  // sending.
  int langIndex = 0;
  int clanMembers = 0;
  int clanCups = 0;
  // May be empty; the search is still sent then and its answer dropped.
  Found result;
};

}  // namespace qx
