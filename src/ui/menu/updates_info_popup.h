// The what's-new popup: the library's pages about a new version of the app or a new battle-pass
// season, one page at a time, each made of blocks. The main menu opens it for what the player has
// not seen yet; other screens open it on the pages of one id.
#pragma once

#include <string_view>

#include "engine/base/list.h"
#include "ui/framework/popup_controller.h"
#include "ui/menu/update_info_blocks.h"

namespace qx {

class BattlePassBuyPopup;
class Button;
class Label;
class LocalizationText;
class ScrollView;
struct LibUpdateInfo;
struct LibUpdatePage;
struct UpdateInfoComponent;
enum class UpdateInfoBlockType : std::int32_t;

class UpdatesInfoPopup : public PopupController {
 public:
  // What the player saw last, and what runs now.
  struct Occasion {
    std::string_view appVersion;
    std::int32_t season = 0;
    std::string_view seenVersion;
    std::int32_t seenSeason = 0;
  };

  void BindFields(FieldBinder& fields) override;
  // The pages of the running version and the current season. Without `all` only those newer than
  // what the player saw; the markers move on when it closes, or at once when it has nothing to
  // show. `onClose` runs in both cases.
  void Init(Contexts& contexts, bool all, Action onClose);
  // The pages of one id, whether they are shown for an occasion or not. The markers stay.
  void Init(Contexts& contexts, std::int32_t pageId, Action onClose);
  void OnBack() override { Close(); }

  // For a BATTLE_PASS_BUTTON block: sells the pass, and hides the block once it is bought.
  void OnAction(UpdateInfoBlockBase& item, const Ref<LibUpdateBlockInfo>& info);

  static List<Ref<LibUpdatePage>> PagesFor(const LibUpdateInfo* news, const Occasion& occasion,
                                           bool all);
  static List<Ref<LibUpdatePage>> PagesWithId(const LibUpdateInfo* news, std::int32_t pageId);
  // Whether `version` comes after `than`, by the shared version check ("1.10.0" after "1.9.2").
  static bool IsNewer(std::string_view version, std::string_view than);

 protected:
  void OnCreate() override;

 private:
  void Open(List<Ref<LibUpdatePage>> pages, bool marks, Action onClose);
  void ShowPage(int index);
  void AddBlock(const Ref<LibUpdateBlockInfo>& block);
  const Prefab<UpdateInfoBlockBase>* PrefabOf(UpdateInfoBlockType type) const;
  void OnNext();
  void Close();
  // The running version and the current season become what the player saw.
  void MarkSeen();

  Handle<Button> _closeButton, _nextButton;
  Handle<LocalizationText> _pageTitle, _nextText;
  Handle<Label> _pageCounter;
  Handle<Node> _blocksContainer;
  Handle<ScrollView> _scroll;
  Handle<BattlePassBuyPopup> _battlePassBuyPopup;
  Prefab<UpdateInfoBlockBase> _titleBlock, _textBlock, _titleTextBlock, _titleTextImageBlock,
      _imageBlock, _rowItemsBlock, _battlePassButtonBlock, _socialIconsBlock;

  List<Ref<LibUpdatePage>> _pages;
  int _page = 0;
  bool _marks = false;
  Action _onClose;
};

}  // namespace qx
