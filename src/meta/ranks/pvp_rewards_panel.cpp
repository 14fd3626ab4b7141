#include "meta/ranks/pvp_rewards_panel.h"

#include <algorithm>
#include <cmath>

#include "core/bootstrap_controller.h"
#include "core/global_extension.h"
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/rest/pvp.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget_tweens.h"
#include "meta/ranks/pvp_library.h"
#include "meta/ranks/pvp_rank_item.h"
#include "meta/ranks/pvp_rank_towers_bubble.h"
#include "meta/ranks/pvp_reward_item.h"
#include "meta/ranks/rank_track.h"
#include "meta/rewards/chest_info_popup.h"
#include "meta/rewards/pvp_pass_panel.h"
#include "platform/analytics_manager.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/sound_manager.h"

namespace qx {
namespace {

constexpr float kScrollToPassSeconds = 0.3f;
// The step to buy from lies this many cells right of the view's left edge.
constexpr char kTakeEvent[] = "PvP reward take";

// A reward whose claim opens the popup that also says "thank you" once the second rank is reached.
void RateUsAtTheSecondRank(Contexts& contexts, const LibPvPPointsReward& step) {
  const List<int>& ratings = PvpOf(contexts).rankRatings;
  if (ratings.hasIndex(1) && ratings[1] == step.points) {
    ProfileExtension::RateUs(contexts);
  }
}

}  // namespace

void PvpBack::BindFields(FieldBinder& fields) {
  QX_BIND(fields, rank, rectTransform);
}

QX_BEHAVIOUR(PvpRewardsPanel);
QX_FIELDS(PvpRewardsPanel, Behaviour, _contentTransform, _leftPadding, _rightPadding,
          _rankItemsCount, _rewardsContainer, _rewardPrefab, _currentText, _currentTransform,
          _fillTransform, _lockTransform, _lockShade, _scrollRect, _chestInfo, _rankItemPrefab,
          _rankItemsContainer, _goldSound, _crystalSound, _chestSound, _towersBubble, _tickets,
          _freePvpBacks, _payedPvpBacks);

void PvpRewardsPanel::OnCreate() {
  if (!_contexts) {
    _contexts = &Contexts::sharedInstance();
  }
  _scrollRect->onValueChanged.Connect(this, [this](Vec2) { OnScroll(); });
}

void PvpRewardsPanel::OnEnable() {
  _contexts->profile.pvpPassEntity()->AddPvpPassListener(this);
}

void PvpRewardsPanel::OnDisable() {
  _contexts->profile.pvpPassEntity()->RemovePvpPassListener(this);
}

float PvpRewardsPanel::StepX(int index) const {
  return _leftPadding + _rrtw * static_cast<float>(index) + _rrtw / 2;
}

void PvpRewardsPanel::Init(Contexts& contexts) {
  _contexts = &contexts;
  const LibPvP& pvp = PvpOf(contexts);
  const int steps = pvp.pointsRewards.count();

  _rewardsContainer->node().DestroyChildren();
  _rewardItems.clear();
  RefreshPoints();
  _rrtw = RectTransform::Of(_rewardPrefab->node())->sizeDelta().x;
  const float view = RectTransform::Of(node())->width();
  // The width of the canvas, for a panel that has not been laid out yet.
  const float visible = view > 0 ? view : Canvas::kReferenceWidth;
  _rewardItemsCount = _rrtw > 0 ? static_cast<int>(std::ceil(visible / _rrtw)) + 1 : 1;
  for (int k = 0; k < _rewardItemsCount; ++k) {
    _rewardItems.push_back(&_rewardPrefab.Instantiate(_rewardsContainer->node()));
  }

  const float width = _leftPadding + _rrtw * static_cast<float>(steps) + _rightPadding;
  _contentTransform->SetWidth(width);
  _rewardsContainer->SetWidth(width);

  _ranks.clear();
  _rankItemsContainer->node().DestroyChildren();
  for (int k = 0; k < _rankItemsCount; ++k) {
    _ranks.push_back(&_rankItemPrefab.Instantiate(_rankItemsContainer->node()));
  }
  _prevIndex = -1;
  StartDelayRefreshPosition();

  // The page of the pass that holds the player's points shows in place; below the first pass none
  // does.
  _passIndex = RankTrack::PassAt(pvp, contexts.profile.rankPoints().value);
  const Handle<PvpRewardsPanel> self = this;
  for (int index = 0; index < _tickets.count(); ++index) {
    PvpPassPanel& ticket = *_tickets[index];
    if (!pvp.pvpPasses.hasIndex(index)) {
      ticket.node().SetActive(false);
      continue;
    }
    ticket.Init(contexts, index, pvp.pvpPasses[index], [self] {
      if (self) {
        self->ScrollToPrevPass();
      }
    });
    if (index == _passIndex) {
      ticket.Show(index);
    } else {
      ticket.Hide(index);
    }
  }
}

void PvpRewardsPanel::Refresh() {
  if (!_contexts) {
    return;
  }
  RefreshRewards();
  RefreshPoints();
  StartDelayRefreshPosition();
}

void PvpRewardsPanel::RefreshRewards() {
  for (const Handle<PvpRewardItem>& item : _rewardItems) {
    if (item) {
      item->Refresh();
    }
  }
}

void PvpRewardsPanel::RefreshPoints() {
  const LibPvP& pvp = PvpOf(*_contexts);
  const int points = _contexts->profile.rankPoints().value;
  _index = RankTrack::LastStepAtOrBelow(pvp, points);
  _delta = RankTrack::Delta(pvp, _index, points);
  _currentText->SetNumber(points);
}

// The fill ends at the player's place, at the centre of the step reached and beyond it by the share
// of the way to the next. The marker and the lock are anchored at the content's right end.
void PvpRewardsPanel::RefreshPosition(bool setPos) {
  const float content = _contentTransform->width();
  const LibPvP& pvp = PvpOf(*_contexts);
  const int steps = pvp.pointsRewards.count();
  if (content == 0 || steps == 0) {
    return;
  }
  const float cells = std::max(0.0f, static_cast<float>(_index) + 0.5f + _delta);
  const float strip = _rewardsContainer->width() - _leftPadding - _rightPadding;
  const float d = _leftPadding + strip - strip * (cells / static_cast<float>(steps));
  _currentTransform->SetSize({d, _rewardsContainer->height()});
  _fillTransform->SetWidth(content - d);
  _lockTransform->SetAnchoredX(-d);
  _markerX = content - d;
  ClearPointsOfMarker();

  const int passes = _contexts->profile.pvpPass().value;
  const int lockFrom = passes < pvp.pvpPasses.count() ? pvp.pvpPasses[passes]->fromPoints
                                                      : pvp.pointsRewards.back()->points;
  const int f = RankTrack::LastStepAtOrBelow(pvp, lockFrom);
  const float locked = std::max(content - d - StepX(f), 0.0f);
  _lockTransform->SetWidth(locked);
  _lockTransform->SetActive(locked > 0);
  ShadeLockedCells();

  SizeBacks(_payedPvpBacks, SizeBacks(_freePvpBacks, f));

  if (setPos) {
    const float view = RectTransform::Of(node())->width();
    _contentTransform->SetAnchoredPosition({d - content + view / 2, 0});
  }
}

// The lock's own stretch begins and ends inside cards; the shade takes in each of them whole.
void PvpRewardsPanel::ShadeLockedCells() {
  if (!_lockShade) {
    return;
  }
  const LibPvP& pvp = PvpOf(*_contexts);
  const int passes = _contexts->profile.pvpPass().value;
  int first = 0;
  while (first <= _index && RankTrack::PassOwned(pvp, passes, pvp.pointsRewards[first]->points)) {
    ++first;
  }
  const bool shown = first <= _index;
  _lockShade->SetActive(shown);
  if (shown) {
    _lockShade->SetAnchoredX(StepX(first) - _rrtw / 2);
    _lockShade->SetWidth(_rrtw * static_cast<float>(_index - first + 1));
  }
}

// The player's marker stands over the track's points where it stands, so the step's points that it
// would cover give way to it.
void PvpRewardsPanel::ClearPointsOfMarker() {
  const float half = RectTransform::Of(*_currentText->node().parent())->width() / 2;
  for (const Handle<PvpRewardItem>& item : _rewardItems) {
    if (item) {
      item->ShowPointsClearOf(_markerX - half, _markerX + half);
    }
  }
}

// The segments tile the row from its left end to its right one, each ending where its rank begins.
// A rank below the first step ends its segment where the one before ended. Gives the last end.
int PvpRewardsPanel::SizeBacks(List<PvpBack>& backs, int f) {
  const LibPvP& pvp = PvpOf(*_contexts);
  float start = 0;
  for (int k = 0; k < backs.count(); ++k) {
    const PvpBack& back = backs[k];
    if (pvp.rankRatings.hasIndex(back.rank - 1)) {
      const int last = RankTrack::LastStepAtOrBelow(pvp, pvp.rankRatings[back.rank - 1]);
      f = last >= 0 ? last : f;
    }
    float end = StepX(f);
    if (k == backs.count() - 1) {
      end += _rightPadding + _rrtw / 2;
    }
    back.rectTransform->SetWidth(end - start);
    back.rectTransform->SetAnchoredPosition({start, 0});
    start = end;
  }
  return f;
}

void PvpRewardsPanel::StartDelayRefreshPosition() {
  BootstrapController::Instance().StartRoutine(DelayRefreshPosition(this));
}

Routine PvpRewardsPanel::DelayRefreshPosition(Handle<PvpRewardsPanel> panel) {
  co_await EndOfFrame();
  if (panel) {
    panel->RefreshPosition(/*setPos=*/true);
  }
}

void PvpRewardsPanel::OnPvpPass(ProfileEntity&, int) {
  RefreshRewards();
  RefreshPoints();
  RefreshPosition(/*setPos=*/false);
}

// Fills the pooled views with the steps and ranks in sight; re-fills them only when the first step
// in sight changes, and otherwise only moves them.
void PvpRewardsPanel::OnScroll() {
  if (!_contexts || _rewardItems.empty() || _rrtw <= 0) {
    return;
  }
  const LibPvP& pvp = PvpOf(*_contexts);
  const int steps = pvp.pointsRewards.count();
  const int pool = _rewardItems.count();
  const float scrolled = -_contentTransform->anchoredPosition().x - _leftPadding;
  int first = static_cast<int>(std::floor(std::max(0.0f, scrolled / _rrtw)));
  first = std::max(std::min(first, steps - pool), 0);
  const bool refill = first != _prevIndex;
  const PvpRewardItem::TapAction onTap =
      [this](PvpRewardItem& item, int index, const Ref<LibPvPPointsReward>& reward, bool payed,
             bool canTake) { OnRewardTap(item, index, reward, payed, canTake); };
  for (int k = 0; k < pool; ++k) {
    const int step = first + k;
    PvpRewardItem& view = *_rewardItems[step % pool];
    view.node().SetActive(step < steps);
    if (step >= steps) {
      continue;
    }
    view.SetPosX(StepX(step));
    if (refill) {
      view.Init(*_contexts, step, pvp.pointsRewards[step], onTap);
      view.node().SetName(_rewardPrefab->node().name() + std::to_string(step + 1));
    }
  }

  const int ranks = _ranks.count();
  if (steps > 0 && ranks > 0) {
    const int firstPoints = pvp.pointsRewards[first]->points;
    int reachedRank = 0;
    for (int r = 0; r < pvp.rankRatings.count(); ++r) {
      if (pvp.rankRatings[r] <= firstPoints) {
        reachedRank = r;
      }
    }
    const int start = std::max(std::min(reachedRank, pvp.maxRank - ranks), 0);
    for (int k = 0; k < ranks; ++k) {
      const int rank = start + k;
      PvpRankItem& icon = *_ranks[rank % ranks];
      const bool exists = pvp.rankRatings.hasIndex(rank);
      icon.node().SetActive(exists);
      if (!exists) {
        continue;
      }
      icon.SetPosX(StepX(std::max(RankTrack::LastStepAtOrBelow(pvp, pvp.rankRatings[rank]), 0)));
      if (refill) {
        icon.Init(*_contexts, rank + 1, _towersBubble);
      }
    }
  }
  _prevIndex = first;
  ClearPointsOfMarker();
  MoveTicket(RankTrack::TicketOfFirstStep(pvp, first));
}

// Below the first pass no page shows yet: the first one comes in place, with nothing to hide.
void PvpRewardsPanel::MoveTicket(int next) {
  if (next == _passIndex) {
    return;
  }
  if (_tickets.hasIndex(_passIndex)) {
    _tickets[_passIndex]->Hide(next);
  }
  if (_tickets.hasIndex(next)) {
    _tickets[next]->Show(_tickets.hasIndex(_passIndex) ? _passIndex : next);
  }
  _passIndex = next;
}

void PvpRewardsPanel::OnRewardTap(PvpRewardItem& item, int index,
                                  const Ref<LibPvPPointsReward>& reward, bool payed, bool canTake) {
  const Ref<LibCurrency>& currency = payed ? reward->payedReward : reward->reward;
  if (!currency) {
    return;
  }
  Contexts* contexts = _contexts;
  SoundManager& sounds = SoundManager::Instance();
  const Handle<PvpRewardItem> tapped = &item;
  if (currency->type == CurrencyType::CHEST) {
    sounds.Play(_chestSound);
    if (!canTake) {
      _chestInfo->Init(*contexts, currency->id, currency->value,
                       payed ? ChestSource::PVP_PAYED : ChestSource::PVP_NORMAL, nullptr, index,
                       /*buttons=*/false, /*close=*/true);
      return;
    }
    _chestInfo->Init(*contexts, currency->id, currency->value,
                     payed ? ChestSource::PVP_PAYED : ChestSource::PVP_NORMAL, nullptr, index,
                     /*buttons=*/true, /*close=*/true, /*onOpen=*/{}, [contexts, tapped, reward] {
                       if (tapped) {
                         tapped->Refresh();
                       }
                       RateUsAtTheSecondRank(*contexts, *reward);
                     });
    AnalyticsManager::LogEvent(kTakeEvent, {{"Id", index + 1}}, /*toStatistics=*/true);
    return;
  }
  if (!canTake) {
    return;
  }
  if (currency->type == CurrencyType::CRYSTAL) {
    sounds.Play(_crystalSound);
  } else if (currency->type == CurrencyType::GOLD) {
    sounds.Play(_goldSound);
  }
  RestOf(*contexts).PvpTakeReward(
      index, payed, contexts->global.testTowers().value,
      [contexts, tapped, reward, index, payed](const Ref<PvpTakeRewardRes>& answer) {
        contexts->profile.ReplacePvpRewards(answer->rewards, answer->rewardsPayed);
        GlobalExtension::RefreshBadges(contexts->global, BadgeRefreshType::PVP);
        if (answer->data && answer->data->change) {
          ProfileExtension::BurstSource source;
          if (tapped) {
            source = tapped->node().position();
          }
          ProfileExtension::UpdateCurrency(*contexts, answer->data, source);
          if (tapped) {
            tapped->Refresh();
          }
        }
        RateUsAtTheSecondRank(*contexts, *reward);
        AnalyticsManager::LogEvent(kTakeEvent, {{"Id", index + 1}, {"Payed", payed}},
                                   /*toStatistics=*/true);
      });
}

// Brings the stretch of the first pass not yet bought into view, and with it that pass's page.
void PvpRewardsPanel::ScrollToPrevPass() {
  const std::optional<int> target =
      RankTrack::FirstStepShowingPassToBuy(PvpOf(*_contexts), _contexts->profile.pvpPass().value);
  if (!target) {
    return;
  }
  _scrollRect->StopMovement();
  Tweens::Kill(&_contentTransform->node());
  Tweens::AnchoredMoveX(*_contentTransform, -StepX(*target), kScrollToPassSeconds);
}

}  // namespace qx
