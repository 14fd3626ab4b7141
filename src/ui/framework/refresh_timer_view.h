// A label that counts down to one of the profile's dates, by the server's clock: the block `Timer`.
#pragma once

#include <optional>

#include "engine/scene/behaviour.h"
#include "engine/time/date_time.h"

namespace qx {

class Label;

enum class RefreshTimerType : std::int32_t {
  DAY,
  SHOP,
  BATTLE_PASS,
  SHOP_DAILY_REFRESH,
  DAILY_REWARDS,
  BATTLE_PASS_QUESTS,
  CLAN_WARS_STATE,
  CLAN_WARS_REFRESH,
  CLAN_WARS_STAGE,
  CLAN_WARS_DUEL,
  PVP_STORAGE,
  COOP_STORAGE,
  HOLIDAY,
  CLAN_WARS_SHIELD,
  CLAN_PREMIUM,
  CLAN_SHOP,
  CLAN_RENAME,
  LEAGUES_SEASON,
  LEAGUES_GRAND_SEASON,
};
QX_ENUM(RefreshTimerType, DAY, SHOP, BATTLE_PASS, SHOP_DAILY_REFRESH, DAILY_REWARDS,
        BATTLE_PASS_QUESTS, CLAN_WARS_STATE, CLAN_WARS_REFRESH, CLAN_WARS_STAGE, CLAN_WARS_DUEL,
        PVP_STORAGE, COOP_STORAGE, HOLIDAY, CLAN_WARS_SHIELD, CLAN_PREMIUM, CLAN_SHOP, CLAN_RENAME,
        LEAGUES_SEASON, LEAGUES_GRAND_SEASON);

// It reads its date whenever it is shown, so hide it while the profile has none.
class RefreshTimerView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void SetType(RefreshTimerType newType);
  // This local date holds over the type's from now on.
  void SetCustomRefresh(DateTime date);
  void UpdateTimer();

 protected:
  void OnEnable() override;
  void OnDisable() override { _ticking.Stop(); }

 private:
  Routine Tick();
  std::string TextFor(TimeSpan left) const;

  RefreshTimerType _type{};
  // The key of a text with the countdown as {0}. That of a storage has what comes back as {0} and
  // the countdown as {1}. Without one the countdown stands alone.
  std::string _textString;
  Handle<Label> _timerText;
  std::optional<DateTime> _customRefresh;
  RoutineHandle _ticking;
};

}  // namespace qx
