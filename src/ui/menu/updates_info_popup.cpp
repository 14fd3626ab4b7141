/*
 * Picks what's-new pages and leads the player through them. One Init filters the library by the
 * running version and season, the other by page id. Without a match both run `onClose` and the
 * popup stays unopened; otherwise Open stores the pages and shows the first. ShowPage rebuilds the
 * blocks for each page, and the next button, the close button and the back action all end in
 * Close. Close moves the seen markers only if the popup was opened for an occasion.
 */
#include "ui/menu/updates_info_popup.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_update_info.h"
#include "ecs/contexts.h"
#include "engine/base/version.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "meta/rewards/battle_pass_buy_popup.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

// A page must match the running version or season exactly; `all` lifts only the test against what
// was seen. With 1.9.2 seen and 1.10.0 running, a page for 1.10.0 shows and one for 1.9.5 does
// not.
bool Shows(const LibUpdatePage& page, const UpdatesInfoPopup::Occasion& occasion, bool all) {
  if (!page.show) {
    return false;
  }
  switch (page.showType) {
    case UpdateInfoShowType::UPDATE_VERSION:
      return page.version == occasion.appVersion &&
             (all || UpdatesInfoPopup::IsNewer(occasion.appVersion, occasion.seenVersion));
    case UpdateInfoShowType::BATTLE_PASS_SEASON:
      return page.battlePassSeason == occasion.season &&
             (all || occasion.seenSeason < occasion.season);
  }
  // A show type outside the two named ones is not shown.
  return false;
}

// A library without what's-new pages has none to show.
List<Ref<LibUpdatePage>> PagesWhere(const LibUpdateInfo* news,
                                    const std::function<bool(const LibUpdatePage&)>& wanted) {
  List<Ref<LibUpdatePage>> pages = List<Ref<LibUpdatePage>>::Empty();
  if (news) {
    for (const Ref<LibUpdatePage>& page : news->pages) {
      if (page && wanted(*page)) {
        pages.push_back(page);
      }
    }
  }
  return pages;
}

UpdatesInfoPopup::Occasion OccasionOf(Contexts& contexts) {
  // `seenVersion` is a view of the profile's text, so an Occasion must not be used after MarkSeen
  // has replaced this component.
  const UpdateInfoComponent& seen = contexts.profile.updateInfo();
  return {.appVersion = AppVersion(),
          .season = contexts.profile.battlePassSeason().value,
          .seenVersion = seen.version,
          .seenSeason = seen.battlePassSeason};
}

}  // namespace

QX_BEHAVIOUR(UpdatesInfoPopup);
QX_FIELDS(UpdatesInfoPopup, PopupController, _closeButton, _nextButton, _pageTitle, _nextText,
          _pageCounter, _blocksContainer, _scroll, _battlePassBuyPopup, _titleBlock, _textBlock,
          _titleTextBlock, _titleTextImageBlock, _imageBlock, _rowItemsBlock,
          _battlePassButtonBlock, _socialIconsBlock);

bool UpdatesInfoPopup::IsNewer(std::string_view version, std::string_view than) {
  // Nothing seen yet is older than any version.
  return than.empty() || RestController::VersionCheck(than, version, /*gte=*/false);
}

List<Ref<LibUpdatePage>> UpdatesInfoPopup::PagesFor(const LibUpdateInfo* news,
                                                    const Occasion& occasion, bool all) {
  return PagesWhere(news, [&](const LibUpdatePage& page) { return Shows(page, occasion, all); });
}

List<Ref<LibUpdatePage>> UpdatesInfoPopup::PagesWithId(const LibUpdateInfo* news,
                                                       std::int32_t pageId) {
  return PagesWhere(news, [&](const LibUpdatePage& page) { return page.id == pageId; });
}

void UpdatesInfoPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &UpdatesInfoPopup::Close);
  _nextButton->onClick.Connect(this, &UpdatesInfoPopup::OnNext);
}

void UpdatesInfoPopup::Init(Contexts& contexts, bool all, Action onClose) {
  PopupController::Init(contexts);
  const Occasion occasion = OccasionOf(contexts);
  const LibUpdateInfo* news = LibraryOf(contexts).updateInfo.get();
  List<Ref<LibUpdatePage>> pages = PagesFor(news, occasion, all);
  if (pages.empty()) {
    // The markers move only if something is newer, which spares a save each time the popup is
    // asked for with nothing new.
    if (IsNewer(occasion.appVersion, occasion.seenVersion) ||
        occasion.seenSeason < occasion.season) {
      MarkSeen();
    }
    return Invoke(onClose);
  }
  Open(std::move(pages), /*marks=*/true, std::move(onClose));
}

void UpdatesInfoPopup::Init(Contexts& contexts, std::int32_t pageId, Action onClose) {
  PopupController::Init(contexts);
  List<Ref<LibUpdatePage>> pages = PagesWithId(LibraryOf(contexts).updateInfo.get(), pageId);
  if (pages.empty()) {
    return Invoke(onClose);
  }
  Open(std::move(pages), /*marks=*/false, std::move(onClose));
}

// `pages` must not be empty, because ShowPage(0) indexes it directly. Both Init methods return
// before this call when they find none.
void UpdatesInfoPopup::Open(List<Ref<LibUpdatePage>> pages, bool marks, Action onClose) {
  _pages = std::move(pages);
  _marks = marks;
  _onClose = std::move(onClose);
  ShowPage(0);
  Show();
}

void UpdatesInfoPopup::ShowPage(int index) {
  _page = index;
  const LibUpdatePage& page = *_pages[index];
  _pageTitle->SetText(page.title);
  // A single page needs no counter. With three pages, index 0 gives "1/3" and the "next" text, and
  // index 2 gives "3/3" and the "close" text.
  _pageCounter->node().SetActive(_pages.count() > 1);
  _pageCounter->SetText(Format("{0}/{1}", index + 1, _pages.count()));
  const bool last = index + 1 >= _pages.count();
  _nextText->SetTextString(last ? "str_news_close" : "str_news_next");
  // The blocks of the previous page go first, or the new ones would be added below them.
  _blocksContainer->DestroyChildren();
  for (const Ref<LibUpdateBlockInfo>& block : page.blocks) {
    if (block) {
      AddBlock(block);
    }
  }
  // Set once the new blocks are in, so that the page does not open at the scroll position of the
  // one before.
  _scroll->SetVerticalPosition(1);
}

void UpdatesInfoPopup::AddBlock(const Ref<LibUpdateBlockInfo>& block) {
  const Prefab<UpdateInfoBlockBase>* prefab = PrefabOf(block->type);
  // A block type without a prefab is left out, and the rest of the page still shows.
  if (!prefab) {
    return;
  }
  // The block keeps this callback for later taps, so it holds a handle and tests it in case the
  // popup is gone by then.
  const Handle<UpdatesInfoPopup> self = this;
  prefab->Instantiate(*_blocksContainer)
      .Init(contexts(), block,
            [self](UpdateInfoBlockBase& item, const Ref<LibUpdateBlockInfo>& info) {
              if (self) {
                self->OnAction(item, info);
              }
            });
}

const Prefab<UpdateInfoBlockBase>* UpdatesInfoPopup::PrefabOf(UpdateInfoBlockType type) const {
  switch (type) {
    case UpdateInfoBlockType::NONE:
      return nullptr;
    case UpdateInfoBlockType::TITLE:
      return &_titleBlock;
    case UpdateInfoBlockType::TEXT:
      return &_textBlock;
    case UpdateInfoBlockType::TITLE_TEXT:
      return &_titleTextBlock;
    case UpdateInfoBlockType::TITLE_TEXT_IMAGE:
      return &_titleTextImageBlock;
    case UpdateInfoBlockType::IMAGE:
      return &_imageBlock;
    case UpdateInfoBlockType::ROW_ITEMS:
      return &_rowItemsBlock;
    case UpdateInfoBlockType::BATTLE_PASS_BUTTON:
      return &_battlePassButtonBlock;
    case UpdateInfoBlockType::SOCIAL_ICONS:
      return &_socialIconsBlock;
  }
  // Also covers values outside the named types. AddBlock skips them just as it skips NONE.
  return nullptr;
}

void UpdatesInfoPopup::OnAction(UpdateInfoBlockBase& item, const Ref<LibUpdateBlockInfo>& info) {
  if (info->type != UpdateInfoBlockType::BATTLE_PASS_BUTTON) {
    return;
  }
  // The purchase ends later, and turning the page destroys the blocks meanwhile. The handle lets
  // the callback notice that its block is gone.
  const Handle<UpdateInfoBlockBase> block = &item;
  _battlePassBuyPopup->Init(contexts(), [block] {
    if (block) {
      block->node().SetActive(false);
    }
  });
}

void UpdatesInfoPopup::OnNext() {
  if (_page + 1 < _pages.count()) {
    ShowPage(_page + 1);
  } else {
    Close();
  }
}

void UpdatesInfoPopup::Close() {
  // A second tap or a back press during the closing must not dismiss the popup again.
  if (isClosing()) {
    return;
  }
  // Cleared as it is read, so the markers move once per opening. Closing on page 1 of 3 marks
  // everything as seen, whatever page was reached.
  if (std::exchange(_marks, false)) {
    MarkSeen();
  }
  // The callback is taken out of the member, so that a later Close cannot run it again.
  Dismiss(std::exchange(_onClose, {}));
}

void UpdatesInfoPopup::MarkSeen() {
  Contexts& contexts = this->contexts();
  // Both markers move together even if only one was behind, since version and season pages share
  // one list.
  contexts.profile.ReplaceUpdateInfo(String(AppVersion()),
                                     contexts.profile.battlePassSeason().value);
  ProfileExtension::Save(contexts);
}

}  // namespace qx
