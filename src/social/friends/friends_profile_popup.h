// Another player's card: the name and looks that the list knew, then the deck and the records that
// the server tells of the player.
#pragma once

#include "data/rest/clan_info.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanEmblemView;
class Image;
class Label;
class LocalizationText;
class TowerViewFriendProfile;
struct FriendInfoData;
struct GetUserInfoRes;

class FriendsProfilePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `clanRoleType` NONE shows no role, as for a candidate of a join request.
  void Init(Contexts& contexts, Ref<FriendInfoData> player, ClanRoleType clanRoleType);
  void OnBack() override { Dismiss(); }

  // The share of won battles among all, in whole percent.
  static int WinPercent(int wins, int defeats);

 protected:
  void OnCreate() override;

 private:
  void ShowLooks(const FriendInfoData& player, ClanRoleType role);
  void ShowRecords(const GetUserInfoRes& answer);

  Handle<Button> closeButton;
  Handle<Image> avatarImage, avatarFrameImage, rankImage;
  Handle<Label> nickName, rankPoints;
  Handle<LocalizationText> roleText;
  Handle<Node> clanRow;
  Handle<ClanEmblemView> clanEmblem;
  Handle<Label> clanName;
  Handle<Label> pvpWins, pvpDefeats, bestPoints, winRate, coopBestWave, towersFound;
  List<Handle<TowerViewFriendProfile>> towerViews;
  Handle<Node> records;
  Sprite placeholderAvatar;

  String shownUser;
};

}  // namespace qx
