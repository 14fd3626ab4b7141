// The client of the game's REST server.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;
struct HttpTransfer;
struct LibServer;
struct PromoWobbetRewardRes;

// PENDING: all of it; these are the calls of the start-up and the platform, and none sends anything
class RestController : public Behaviour {
 public:
  void Init(Contexts& contexts);
  Routine InitServerConfig();
  Routine CheckSettings(bool update, bool techWork);
  Routine InitConfigs();
  Routine PVantorAuth();
  Routine CheckValues();
  Routine InboxGetAsync();
  Routine FriendsGetFriendsAsync();
  Routine FriendsGetInvitesAsync();
  Routine ClanGetMyClanFullInfoAsync(bool clanWar);
  Routine ClanWarGetInfoAsync();

  // Those in flight, for the loading screen.
  List<Ref<HttpTransfer>> Requests() const { return {}; }

  void ResetProgress(Action done) { done(); }
  void BoardsSetCurrent(int /*boardId*/, Action /*done*/ = {}) {}
  void PromoWobbetReward(std::function<void(const Ref<PromoWobbetRewardRes>&)> /*done*/) {}

  Ref<LibServer> Server;
  String AccountId;
  String Name;
};

}  // namespace qx
