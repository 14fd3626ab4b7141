/*
 * Shows found clans as a scrolling list and lets the player search by language, members and rank
 * points. The list keeps the click action and the fade flag and hands them to each row it sets up.
 * In the extended search the buttons and typed numbers go through the same three setters, which
 * keep the values in range and write them back to the screen. Submit sends these values with the
 * search text from Init, and the answer goes to the callback that the opener supplied.
 */
#include "social/clans/clan_search.h"

#include <algorithm>

#include "data/meta/lib_clan.h"
#include "data/meta/lib_localization.h"
#include "data/rest/clan.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_tweens.h"
#include "profile/profile_support.h"
#include "social/clans/clan_rules.h"
#include "ui/menu/clan_emblem_view.h"

namespace qx {
namespace {

constexpr float kFadeSeconds = 0.3f;

}  // namespace

// A row

QX_BEHAVIOUR(ClanSearchItemScroll);
QX_FIELDS(ClanSearchItemScroll, Widget, _button, _clanEmblemView, canvasGroup, clanName,
          clanPlayersNum, clanPvpPoints);

void ClanSearchItemScroll::OnCreate() {
  _button->onClick.Connect(this, [this] {
    // A row can be tapped only to effect once it has both an action and a clan.
    if (_onClick && _clanInfo) {
      _onClick(_clanInfo);
    }
  });
}

void ClanSearchItemScroll::InitActions(ClanClick onClick, bool animation) {
  _onClick = std::move(onClick);
  _animation = animation;
}

void ClanSearchItemScroll::Init(Contexts& contexts, const Ref<ClanInfo>& clan, int index,
                                const Rect& rect) {
  DynamicScrollItem::Init(contexts, clan, index, rect);
  _clanInfo = clan;
  // A clan without an emblem is drawn with a default one, as the emblem view takes a value and not
  // a reference that may be null.
  _clanEmblemView->Init(contexts, clan->emblem ? *clan->emblem : ClanEmblem{});
  clanName->SetText(clan->name);
  clanPlayersNum->SetText(std::to_string(clan->members) + "/" +
                          std::to_string(LibraryOf(contexts).clan->maxPlayers));
  clanPvpPoints->SetNumber(clan->pvpPoints);
  // A fade still running from an earlier Init would go on changing the alpha set below, so it is
  // stopped first.
  _fade.Kill();
  if (_animation) {
    canvasGroup->SetAlpha(0);
    _fade = Tweens::Fade(*canvasGroup, 1, kFadeSeconds);
  } else {
    // Needed even without animation: a stopped fade may have left the row half transparent.
    canvasGroup->SetAlpha(1);
  }
}

// The list

QX_BEHAVIOUR(ClanSearchDynamicScroll);

void ClanSearchDynamicScroll::Init(Contexts& contexts, const List<Ref<ClanInfo>>& clans,
                                   ClanClick onClick, bool animation) {
  // Both fields are stored before the base Init, because OnInitItem reads them when rows are set
  // up.
  _onClick = std::move(onClick);
  _animation = animation;
  DynamicScroll::Init(contexts, Present(clans));
}

void ClanSearchDynamicScroll::OnInitItem(Contexts& contexts, int index, const Rect& rect,
                                         bool firstPass) {
  // Has to come before the base call: the row's Init chooses between fading and showing at once by
  // the flag given here.
  GetItem(index)->InitActions(_onClick, _animation);
  DynamicScroll::OnInitItem(contexts, index, rect, firstPass);
}

// The notice

QX_BEHAVIOUR(ClanEnterInfoPopup);
QX_FIELDS(ClanEnterInfoPopup, PopupController, closeButton, acceptButton);

void ClanEnterInfoPopup::OnCreate() {
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  acceptButton->onClick.Connect(this, [this] { Dismiss(); });
}

void ClanEnterInfoPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  Show();
}

// The extended search

QX_BEHAVIOUR(ExtendedSearchPopup);
QX_FIELDS(ExtendedSearchPopup, PopupController, clanLangText, leftLang, rightLang, clanMembText,
          leftMemb, rightMemb, clanPointsText, leftPoints, rightPoints, submit, close);

// The step buttons work from the current value and leave the limits to the setters, so a handler
// needs no check of its own.
void ExtendedSearchPopup::OnCreate() {
  leftLang->onClick.Connect(this, [this] { SetLanguage(langIndex - 1); });
  rightLang->onClick.Connect(this, [this] { SetLanguage(langIndex + 1); });
  leftMemb->onClick.Connect(this, [this] { SetMembers(clanMembers - kMembersStep); });
  rightMemb->onClick.Connect(this, [this] { SetMembers(clanMembers + kMembersStep); });
  leftPoints->onClick.Connect(this, [this] { SetPoints(clanCups - kPointsStep); });
  rightPoints->onClick.Connect(this, [this] { SetPoints(clanCups + kPointsStep); });
  clanMembText->onEndEdit.Connect(this, [this](const std::string& text) {
    SetMembers(ClanRules::ParseNumber(text, LibraryOf(contexts()).clan->maxPlayers));
  });
  clanPointsText->onEndEdit.Connect(
      this, [this](const std::string& text) { SetPoints(ClanRules::ParseCups(text)); });
  submit->onClick.Connect(this, &ExtendedSearchPopup::Submit);
  close->onClick.Connect(this, [this] { Dismiss(); });
}

// Members and points start from 0 at each opening, so filters of an earlier search don't carry
// over; the language starts from the player's own.
void ExtendedSearchPopup::Init(Contexts& contexts, std::string search, Found onSearched) {
  PopupController::Init(contexts);
  _search = std::move(search);
  result = std::move(onSearched);
  SetPoints(0);
  SetMembers(0);
  const List<Ref<LibLanguage>>& languages = contexts.global.languages().value->languages;
  const std::int32_t current = contexts.global.language().value;
  // FindIndex gives a negative index when the player's language isn't in the list, and max turns
  // that into the first entry.
  SetLanguage(std::max(0, languages.FindIndex([&](const Ref<LibLanguage>& entry) {
    return entry->language == current;
  })));
  Show();
}

void ExtendedSearchPopup::SetLanguage(int index) {
  const List<Ref<LibLanguage>>& languages = contexts().global.languages().value->languages;
  const int count = languages.count();
  // Wraps round at both ends. With 5 languages, -1 becomes (-1 + 5) % 5 = 4 and 5 becomes 0;
  // adding count is needed because % keeps the minus sign in C++.
  langIndex = count == 0 ? 0 : (index % count + count) % count;
  clanLangText->SetText(count == 0 ? std::string() : std::string(languages[langIndex]->name));
}

// Clamps, stores and writes the result back, so the field shows what will be sent. With a limit of
// 50, a step up from 45 gives 50, and the next step down gives 40, not 45.
void ExtendedSearchPopup::SetMembers(int members) {
  clanMembers = std::clamp(members, 0, LibraryOf(contexts()).clan->maxPlayers);
  clanMembText->SetTextSilently(std::to_string(clanMembers));
}

void ExtendedSearchPopup::SetPoints(int points) {
  // From 3800 a step of 500 would reach 4300 and stops at 4000.
  clanCups = ClanRules::ClampCups(points);
  clanPointsText->SetTextSilently(std::to_string(clanCups));
}

void ExtendedSearchPopup::Submit() {
  const List<Ref<LibLanguage>>& languages = contexts().global.languages().value->languages;
  // Without any languages langIndex points at nothing, so 0 is sent instead of reading the list.
  const std::int32_t language = languages.empty() ? 0 : languages[langIndex]->language;
  // The answer arrives after the popup has been dismissed below. The callback is therefore copied
  // into the lambda, which uses nothing of the popup.
  Found found = result;
  RestOf(contexts())
      .ClanSearch(_search, language, clanMembers, clanCups,
                  [found](const Ref<ClanSearchRes>& answer) {
                    if (found) {
                      found(answer->clans);
                    }
                  });
  Dismiss();
}

}  // namespace qx
