/*
 * Lists the global inbox's messages, shows the chosen one and takes its rewards from the server. A
 * row tap leads to SetView, which fills in text and rewards and marks the message read on first
 * sight. A single reward is taken by a tap on its cell, a reward list by the take button; both
 * ways note the message in _taking while the request runs and end in MarkTaken if the popup still
 * exists. The message records are shared with the global inbox, so their flags outlive the popup.
 */
#include "meta/rewards/inbox_popup.h"

#include "core/global_extension.h"
#include "data/rest/inbox.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/chest_open_info_popup.h"
#include "meta/rewards/inbox_item_button.h"
#include "meta/rewards/reward_sequence.h"
#include "meta/rewards/reward_view_item.h"
#include "platform/social_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr Vec2 kMessageStart{1, 1};

// Keeps the order of the list, so a value's position in the message is its position among the
// arguments.
FormatArgs ValuesOf(const List<String>& values) {
  FormatArgs args;
  for (const String& value : values) {
    args.emplace_back(std::string_view(value));
  }
  return args;
}

void RaiseInboxBadge(Contexts& contexts) {
  GlobalExtension::RefreshBadges(contexts.global, BadgeRefreshType::INBOX);
}

// With several pages of the same type the first in the list wins. The result points into `pages`
// and is valid as long as that list is unchanged.
const SocialUrl* FirstPageOf(const SocialLanguage& pages, SocialButtonType type) {
  for (const SocialUrl& page : pages.urls) {
    if (page.type == type) {
      return &page;
    }
  }
  return nullptr;
}

}  // namespace

void SocialButton::BindFields(FieldBinder& fields) {
  QX_BIND(fields, type, button);
}

QX_BEHAVIOUR(InboxPopup);
QX_FIELDS(InboxPopup, PopupController, _closeButton, _tekeButton, _inboxItemsContainer,
          _inboxItemButtonPrefab, _scrollRect, _title, _body, _rewardsContainer, _takeHint,
          _rewardPrefab, _socialButtonsContainer, _socialButtons, socialLanguages, _chestInfoPopup,
          _chestOpenInfoPopup);

void InboxPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &InboxPopup::OnBack);
  _tekeButton->onClick.Connect(this, &InboxPopup::OnTake);
}

void InboxPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  ShowSocialButtons(contexts.global.language().value);

  _items.clear();
  // Cleared along with the rows, so that taps find no message when the new inbox turns out empty.
  _currentItem = nullptr;
  _inboxItemsContainer->DestroyChildren();
  for (const Ref<InboxItem>& item : contexts.global.inbox().items) {
    InboxItemButton& row = _inboxItemButtonPrefab.Instantiate(*_inboxItemsContainer);
    row.Init(item, WhileAlive([this](InboxItemButton& tapped) { OnTap(tapped); }));
    _items.push_back(&row);
  }
  if (!_items.empty()) {
    // Opening the popup therefore already marks the first message read. The row is selected by
    // hand here because its own OnTap, which would do so, has not run.
    SetView(*_items.front(), /*scroll=*/true);
    _items.front()->Select();
  } else {
    _title->Set("str_inbox_empty_title");
    _body->Set("str_inbox_empty_body");
    _tekeButton->node().SetActive(false);
    _takeHint->SetActive(false);
    _rewardsContainer->SetActive(false);
  }
  Show();
}

void InboxPopup::ShowSocialButtons(std::int32_t language) {
  // A language without an entry gives null, which hides each button and then the whole row.
  const SocialLanguage* pages = FindSocial(socialLanguages, language);
  bool anyShown = false;
  for (const SocialButton& social : _socialButtons) {
    const SocialUrl* page = pages ? FirstPageOf(*pages, social.type) : nullptr;
    social.button->SetActive(page != nullptr);
    if (page) {
      social.button->Init(*page);
      anyShown = true;
    }
  }
  _socialButtonsContainer->SetActive(anyShown);
}

void InboxPopup::SetView(InboxItemButton& row, bool scroll) {
  _currentItem = &row;
  if (scroll) {
    _scrollRect->SetNormalizedPosition(kMessageStart);
  }
  const Ref<InboxItem>& item = row.Item();
  ShowText(*item);
  ShowRewards(*item);
  // The flag limits the server call and the badge refresh to the first showing, and it must be set
  // before row.Refresh, which reads it. Later calls, such as the one from MarkTaken, just redraw.
  if (!item->readed) {
    item->readed = true;
    row.Refresh();
    RestOf(contexts()).InboxMarkReaded(item->id);
    RaiseInboxBadge(contexts());
  }
}

// The server's text may carry braces that are no placeholder: they show as they are written.
void InboxPopup::ShowText(const InboxItem& item) {
  _title->SetTextList(item.title);
  // The same label shows one message after another, so a message without values must drop those of
  // the one before. A null list clears them, while an empty list sets an empty set of arguments.
  if (item.values.isNull()) {
    _body->ClearValues();
  } else {
    _body->SetValues(ValuesOf(item.values));
  }
  _body->SetTextList(item.body);
}

void InboxPopup::ShowRewards(const InboxItem& item) {
  _rewardsContainer->DestroyChildren();
  _rewards.clear();
  // The single reward has priority: a message that carries both it and a list shows one cell and
  // no take button.
  const bool single = item.reward != nullptr;
  const bool list = !single && !item.rewards.empty();
  _tekeButton->node().SetActive(list && !item.taked);
  // A single gift has no button of its own: it is taken by a tap on it, which the hint says.
  _takeHint->SetActive(single && !item.taked);
  _rewardsContainer->SetActive(single || list);
  if (single) {
    AddRewardCell(*item.reward, item, /*top=*/true);
  }
  if (list) {
    for (const Ref<LibCurrency>& reward : item.rewards) {
      // A null entry still gets a cell, so that cell numbers match list positions; ShowReward
      // picks the cell for an effect by that number.
      AddRewardCell(reward ? *reward : LibCurrency(), item, /*top=*/false);
    }
  }
}

void InboxPopup::AddRewardCell(const LibCurrency& reward, const InboxItem& item, bool top) {
  RewardViewItem& cell = _rewardPrefab.Instantiate(*_rewardsContainer);
  cell.Init(contexts(), reward, /*towerColorChange=*/false,
            WhileAlive([this](const LibCurrency& tapped) { OnTap(tapped); }));
  cell.Highlight(!item.taked, top);
  cell.Taked(item.taked);
  _rewards.push_back(&cell);
}

// Leaves the tapped row out, because that row selects itself once this action returns.
void InboxPopup::OnTap(InboxItemButton& row) {
  SetView(row, /*scroll=*/true);
  for (const Handle<InboxItemButton>& other : _items) {
    if (other && other.get() != &row) {
      other->Unselect();
    }
  }
}

void InboxPopup::OnTap(const LibCurrency& reward) {
  if (!_currentItem) {
    return;
  }
  const Ref<InboxItem> item = _currentItem->Item();
  const bool isChest = reward.type == CurrencyType::CHEST;
  // Here a tap takes nothing: the reward is gone already, or it belongs to a list, which the take
  // button handles. Chests still show their contents, also while a request for the list is
  // running.
  if (item->taked || !item->reward) {
    if (isChest) {
      _chestInfoPopup->Init(contexts(), reward.id, reward.value, ChestSource::INBOX, nullptr,
                            /*svalue=*/-1, /*buttons=*/false, /*close=*/true);
    }
    return;
  }
  if (_taking.Contains(item)) {
    return;
  }
  if (isChest) {
    const Handle<InboxPopup> self = this;
    // The chest popup does the taking in this case. Its callback holds the message itself, so the
    // message is marked taken even if the inbox is gone by then.
    _chestInfoPopup->InitInbox(contexts(), item, reward.id, reward.value, IndexInInbox(item),
                               /*buttons=*/true, [self, item] {
                                 item->taked = true;
                                 if (self) {
                                   self->MarkTaken(item);
                                 }
                               });
    return;
  }
  TakeSingle(item);
}

void InboxPopup::TakeSingle(const Ref<InboxItem>& item) {
  // Noted before the request is sent, so that a second tap finds the message here and stops.
  _taking.push_back(item);
  Contexts* const contexts = &this->contexts();
  const Handle<InboxPopup> self = this;
  // Stays empty when there is no cell to start from. The position is read now because the cell may
  // be destroyed before the answer arrives.
  ProfileExtension::BurstSource source;
  if (!_rewards.empty() && _rewards.front()) {
    source = _rewards.front()->node().position();
  }
  RestOf(*contexts).InboxTakeReward(
      item->id, item->type, contexts->global.testTowers().value,
      [contexts, self, item, source](const Ref<InboxRewardTakeRes>& answer) {
        if (answer->data && answer->data->change) {
          // Credited before the save, so that the saved profile includes the reward.
          ProfileExtension::UpdateCurrency(*contexts, answer->data, source);
          ProfileExtension::Save(*contexts);
        }
        item->taked = true;
        if (self) {
          self->MarkTaken(item);
        }
      });
}

void InboxPopup::OnTake() {
  if (!_currentItem || isClosing()) {
    return;
  }
  const Ref<InboxItem> item = _currentItem->Item();
  if (item->taked || _taking.Contains(item)) {
    return;
  }
  _taking.push_back(item);
  Contexts* const contexts = &this->contexts();
  const Handle<InboxPopup> self = this;
  // Held apart from the popup, since the branch for a closed inbox still needs somewhere to show
  // chest openings.
  const Handle<ChestOpenInfoPopup> display = _chestOpenInfoPopup;
  RestOf(*contexts).InboxTakeRewards(
      item->id, item->type, contexts->global.testTowers().value,
      [contexts, self, display, item](const Ref<InboxRewardsTakeRes>& answer) {
        if (self) {
          return self->ShowReward(item, answer->data);
        }
        // The server has given them: they are credited even when the popup is gone.
        RewardSequence::TakeEach(
            *contexts, display, answer->data, [](int) { return ProfileExtension::BurstSource(); },
            [contexts, item] {
              ProfileExtension::Save(*contexts);
              item->taked = true;
            });
      });
}

// Entry by entry; a chest's opening is shown before the next entry is credited.
void InboxPopup::ShowReward(const Ref<InboxItem>& item, List<Ref<CurrencyRes>> data) {
  Contexts* const contexts = &this->contexts();
  const Handle<InboxPopup> self = this;
  // More answers than cells take their effect from the last cell.
  const auto sourceAt = [self](int index) -> ProfileExtension::BurstSource {
    // Checked anew for each entry, as the popup can go away while the sequence runs; the entry
    // then has no starting point for its effect.
    if (!self || self->_rewards.empty()) {
      return std::nullopt;
    }
    // With 2 cells, entries 0 and 1 use their own, and entry 2 gives min(2, 1) = 1, the last cell.
    // The empty list has been ruled out above, which keeps the index from becoming -1.
    const Handle<RewardViewItem>& cell =
        self->_rewards[std::min(index, self->_rewards.count() - 1)];
    return cell ? std::optional(cell->node().position()) : std::nullopt;
  };
  RewardSequence::TakeEach(*contexts, _chestOpenInfoPopup, std::move(data), sourceAt,
                           [contexts, self, item] {
                             ProfileExtension::Save(*contexts);
                             item->taked = true;
                             if (self) {
                               self->MarkTaken(item);
                             }
                           });
}

void InboxPopup::MarkTaken(const Ref<InboxItem>& item) {
  // Set first because the view, the row and the badge count below all read it.
  item->taked = true;
  _taking.Remove(item);
  // If the player has moved on to another message, that one stays on screen. Otherwise the view is
  // redrawn without scrolling, so the reader keeps their place.
  if (_currentItem && _currentItem->Item() == item) {
    SetView(*_currentItem, /*scroll=*/false);
  }
  // Needed besides SetView, which refreshes the row just when the message was unread.
  RefreshRowOf(item);
  RaiseInboxBadge(contexts());
}

// Looks the row up by its message, since Init may have replaced the rows between the request and
// its answer.
void InboxPopup::RefreshRowOf(const Ref<InboxItem>& item) {
  for (const Handle<InboxItemButton>& row : _items) {
    if (row && row->Item() == item) {
      row->Refresh();
    }
  }
}

int InboxPopup::IndexInInbox(const Ref<InboxItem>& item) const {
  return contexts().global.inbox().items.IndexOf(item);
}

}  // namespace qx
