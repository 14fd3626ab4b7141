// The clan premium screen: what premium gives, and its purchase through the store, for the player
// or as a gift for a member of the own clan who has none. The server credits it and tells the
// client, whose premium and member marks follow from that.
#pragma once

#include "data/rest/clan_info.h"
#include "ecs/profile/profile_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class ClanInfoMembersDynamicScroll;
class Label;
class LocalizationText;
struct LibClan;

class ClanPremiumPurchasePopup : public PopupController,
                                 public IClanPremiumListener,
                                 public IClanCurrentInfoListener,
                                 public IFirstBuyBonusListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // With `first` it opens on the main view; else it redraws the view that shows.
  void Init(Contexts& contexts, bool first);
  void OnBack() override { OnClose(); }

  void OnClanPremium(ProfileEntity& entity, DateTime endDate) override;
  void OnClanCurrentInfo(ProfileEntity& entity, const Ref<ClanFullInfo>& value) override;
  void OnFirstBuyBonus(ProfileEntity& entity, bool value) override;

  static std::string Description(const LibClan& clan);
  // The other members of the own clan, for the gift; empty without a clan.
  static List<Ref<ClanMember>> GiftCandidates(const ProfileContext& profile,
                                              const String& ownUserId);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitMainInfo();
  void InitPlayerChooseMenu();
  void PurchaseSelf();
  void PurchaseGift(const String& userId, const String& userName);
  void Purchase(const String& targetUserId);
  void OnClose();
  void RefreshArrow();

  Handle<Node> baseContainer;
  Handle<Label> premDescription, priceText;
  Handle<Button> purchaseSelf;
  Handle<Node> timerText;
  Handle<Button> giftButton;
  Handle<Node> firstBuyBonusBadge1, firstBuyBonusBadge2;
  Handle<Node> friendsChooseContainer, usersContainer;
  Handle<ClanInfoMembersDynamicScroll> dynamicScroll;
  Handle<Node> arrow;
  Handle<LocalizationText> warnText;
  Handle<Button> backButton;
  bool playerChoose = false;

  List<Ref<ClanMember>> _membersWithPremium;
};

}  // namespace qx
