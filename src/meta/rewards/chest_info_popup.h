// The one popup through which every chest is previewed and opened. It lists what the chest holds
// at the player's rank, can show the drop chances, and opens the chest through the call that fits
// where it comes from. The result goes into the profile and then to the opening display.
#pragma once

#include <vector>

#include "meta/rewards/chest_source.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Animator;
class Button;
class ChestOpenInfoPopup;
class ChestRewardItem;
class Image;
class Label;
class LocalizationText;
class ScrollView;
class TowersDropDisplay;
struct ChestOpenResult;
struct InboxItem;
struct LibChest;
struct LibCurrency;

// A row of the contents list. A guaranteed row comes with every opening; the others may.
struct ChestContentRow {
  ChestRewardItemType type{};
  int min = 0;
  int max = 0;
  bool guaranteed = true;
};

// Which of the popup's buttons show. An empty `openText` leaves the open button's text as it is.
struct ChestButtons {
  bool container = false;
  bool open = false;
  bool openAll = false;
  bool video = false;
  std::string openText;
};

class ChestInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // `price` is that of one opening, null when free; `svalue` is the source's own value: a reward's
  // index on the rank track, a shop chest's id, a position in the inbox or a season. Without
  // `buttons` it only shows. `onOpen` runs once the result is in the profile, `onOpenEnd` when the
  // opening display closes.
  void Init(Contexts& contexts, int chest, int count, ChestSource source, Ref<LibCurrency> price,
            int svalue, bool buttons, bool close, Action onOpen = {}, Action onOpenEnd = {});
  // The chest of the message `item`, taken by the message's id and type: a push may replace the
  // inbox list while the popup is open, so its position there may name another message by then.
  void InitInbox(Contexts& contexts, Ref<InboxItem> item, int chest, int count, int index,
                 bool buttons, Action onOpen);

  void OnOpen() { Open(/*all=*/false); }
  void OnOpenAll() { Open(/*all=*/true); }
  void OnClose() { Dismiss(); }
  void OnBack() override { OnClose(); }

  // At the player's rank, the guaranteed rows first as the list shows them.
  static std::vector<ChestContentRow> Contents(const LibChest& chest, int rank);
  static ChestButtons ButtonsFor(ChestSource source, int count, bool priced);

  Handle<Animator> chestIcon;
  Handle<Image> chestImage;
  Handle<LocalizationText> titleText;
  Handle<Node> buttonsContainer;
  Handle<Button> closeButton, openButton, videoButton, openAllButton;
  Handle<LocalizationText> openText, openAllText;
  Handle<ChestOpenInfoPopup> openResultPopup;
  Handle<Node> priceContainer;
  Handle<Label> priceText;
  Handle<Node> priceGoldIcon, priceCrystalIcon;
  Prefab<ChestRewardItem> chestRewardItemPrefab;
  Handle<Node> guaranteedRewardsGrid, possibleRewardsGrid, possibleRewardsObject;
  Handle<Button> openInfoButton;
  Handle<TowersDropDisplay> towersDropDisplay;
  Handle<Node> towersDisplay;
  Handle<ScrollView> towersDisplayScroll;

 protected:
  void OnCreate() override;

 private:
  void FillContents(const LibChest& chest);
  void FillButtons(bool buttons, bool close);
  void CreateReward(Node& grid, ChestRewardItemType type, int min, int max);
  void ToggleDropChances();
  void Open(bool all);
  Action OpenRequest(bool all);
  void AskToShop();

  int _chest = 0;
  int _count = 0;
  ChestSource _source{};
  Ref<LibCurrency> _price;
  Action _onOpen, _onOpenEnd;
  int _svalue = 0;
  Ref<InboxItem> _inboxItem;  // whose chest an INBOX opening takes
};

}  // namespace qx
