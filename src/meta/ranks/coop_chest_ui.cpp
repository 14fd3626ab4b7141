/*
 * Shows the co-op keys as a bar and a badge, and offers the chest they open. The profile's key
 * count drives the view: OnEnable and the listener draw it at once through ShowKeys, while
 * OnCoopKeysChanged counts up to it over time. Both ways, and the tap, turn keys into chests
 * through ShownFor, so they agree on the number. Init sets the contexts and the icons; without it
 * OnCreate falls back to the shared contexts.
 */
#include "meta/ranks/coop_chest_ui.h"

#include <algorithm>

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_chest.h"
#include "engine/anim/animator.h"
#include "engine/math/scalar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/rewards/chest_info_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

constexpr float kCountSeconds = 1;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashScale = 1.5f;
constexpr float kBadgeStepSeconds = 0.1f;
constexpr float kBadgePulseSeconds = 0.2f;
constexpr float kBadgePulseScale = 1.5f;

}  // namespace

QX_BEHAVIOUR(CoopChestUI);
QX_FIELDS(CoopChestUI, Behaviour, _button, _chestIcon, _chestIcon2, _progress, _chestInfo, _badge,
          _badgeAnimator, _glow);

// With a cost of 10, 25 keys give 2 chests, and keys stays 25 rather than the remainder of 5.
// Negative keys count as 0, and a cost of 0 or less gives no chests instead of a division by zero.
CoopChestUI::Shown CoopChestUI::ShownFor(int keys, int chestKeysCost) {
  const int owned = std::max(keys, 0);
  return {.keys = owned, .chests = chestKeysCost > 0 ? owned / chestKeysCost : 0};
}

void CoopChestUI::OnCreate() {
  // Contexts that Init has already set are kept.
  _contexts = _contexts ? _contexts : &Contexts::sharedInstance();
  _button->onClick.Connect(this, &CoopChestUI::OnTap);
}

void CoopChestUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  const Ref<LibChest> chest = LibraryOf(contexts).GetChest(LibraryOf(contexts).coop->chest);
  // A chest missing from the library falls back to sprite id 0. Both images need the same sprite,
  // as the second is the copy that ChestAnimation enlarges.
  const Sprite icon = SpritesAsset::GetSprite(chest ? chest->icon : 0);
  _chestIcon->SetSprite(icon);
  _chestIcon2->SetSprite(icon);
}

void CoopChestUI::OnEnable() {
  if (!_contexts) {
    return;
  }
  ProfileContext& profile = _contexts->profile;
  profile.coopKeysEntity()->AddCoopKeysListener(this);
  // Called by hand because the listener hears of later changes only.
  OnCoopKeys(*profile.coopKeysEntity(), profile.coopKeys().value);
}

void CoopChestUI::OnDisable() {
  if (_contexts) {
    _contexts->profile.coopKeysEntity()->RemoveCoopKeysListener(this);
  }
}

// The keys owned, as the server last told them. The keys that this run's battles drew from the
// storage are owned as well, so nothing is taken off them: once spent, that would show less than
// nothing.
void CoopChestUI::OnCoopKeys(ProfileEntity&, int value) {
  ProfileContext& profile = _contexts->profile;
  // Recorded only while the profile has no such value, so later key updates do not move it.
  if (!profile.hasCoopPrevKeys()) {
    profile.ReplaceCoopPrevKeys(profile.coopKeysTake().value);
  }
  ShowKeys(value);
}

void CoopChestUI::ShowKeys(int keys) {
  const int cost = LibraryOf(*_contexts).coop->chestKeysCost;
  const Shown shown = ShownFor(keys, cost);
  _progress->Set(static_cast<float>(shown.keys), static_cast<float>(cost));
  _badge->Set(shown.chests);
}

void CoopChestUI::OnTap() {
  const LibCoop& coop = *LibraryOf(*_contexts).coop;
  _chestInfo->Init(*_contexts, coop.chest,
                   ShownFor(_contexts->profile.coopKeys().value, coop.chestKeysCost).chests,
                   ChestSource::COOP, /*price=*/nullptr, /*svalue=*/0, /*buttons=*/true,
                   /*close=*/true);
}

// Takes the profile's count as the end and works back to the start. With 25 keys, a change of 7
// and a cost of 10, it counts from 18 to 25, and the badge goes from 1 to 2 as the count reaches
// 20. The profile must therefore hold the new count before this is called.
void CoopChestUI::OnCoopKeysChanged(int change) {
  const int cost = LibraryOf(*_contexts).coop->chestKeysCost;
  const int to = _contexts->profile.coopKeys().value;
  const int from = to - change;
  // Shared, because the step callback outlives this method and has to remember the chests between
  // steps.
  auto lastChests = std::make_shared<int>(ShownFor(from, cost).chests);
  // Two counts at once would both write the bar, so the earlier one stops first.
  _count.Kill();
  _count = Tweens::Value(this, static_cast<float>(from), static_cast<float>(to), kCountSeconds,
                         [this, cost, lastChests](float step) {
                           const Shown shown = ShownFor(RoundToInt(step), cost);
                           _progress->Set(static_cast<float>(shown.keys), static_cast<float>(cost));
                           // Compared with the last step, so the flash plays once per change and
                           // not on each step. A step that passes several chests flashes once.
                           if (shown.chests != *lastChests) {
                             *lastChests = shown.chests;
                             _badge->Set(shown.chests);
                             BadgeAnimation();
                             ChestAnimation();
                           }
                         })
               .OnComplete([this] { ShowKeys(_contexts->profile.coopKeys().value); });
}

// A copy of the chest grows out of it and fades, with the glow behind.
void CoopChestUI::ChestAnimation() {
  _chestFlash.Kill();
  // As t runs from 0 to 1, the copy grows from 1 to 1.5 while its alpha falls from 1 to 0; halfway
  // it stands at 1.25 and 0.5. At the end it is fully transparent, so it needs no hiding.
  _chestFlash = Tweens::Progress(this, kFlashSeconds, {}, [this](float t) {
    const float scale = Lerp(1.0f, kFlashScale, t);
    _chestIcon2->node().SetLocalScale(scale);
    const Color fading{1, 1, 1, 1 - t};
    _chestIcon2->SetColor(fading);
    _glow->SetColor(fading);
  });
}

void CoopChestUI::BadgeAnimation() {
  _badgePulse.Kill();
  Node& badge = _badge->node();
  _badgePulse = Tweens::Sequence(this)
                    .AppendCallback([this] {
                      // The animator is switched off while the tweens set the badge's scale, so
                      // the two do not compete for it. The whole pulse lasts 0.6 seconds.
                      if (_badgeAnimator) {
                        _badgeAnimator->SetEnabled(false);
                      }
                    })
                    .AppendInterval(kBadgeStepSeconds)
                    .Append(Tweens::Scale(badge, kBadgePulseScale, kBadgePulseSeconds))
                    .Append(Tweens::Scale(badge, 1, kBadgePulseSeconds))
                    .AppendInterval(kBadgeStepSeconds)
                    .AppendCallback([this] {
                      // A pulse killed midway never gets here, but the one that replaces it does,
                      // and gives the animator back.
                      if (_badgeAnimator) {
                        _badgeAnimator->SetEnabled(true);
                      }
                    });
}

}  // namespace qx
