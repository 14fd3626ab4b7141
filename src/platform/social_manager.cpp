/*
 * Shows a row of social link buttons in the player's language and opens the page behind the one
 * pressed. ShowLinks picks the language's pages and makes one view for each; Init gives the view
 * its address, picture and caption. Init asks the SocialManager instance for the picture, so the
 * manager must exist first.
 */
#include "platform/social_manager.h"

#include "data/meta/lib_localization.h"
#include "ecs/contexts.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/text/string_hash.h"
#include "engine/text/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"

namespace qx {

void SocialUrl::BindFields(FieldBinder& fields) {
  QX_BIND(fields, type, url);
}

void SocialLanguage::BindFields(FieldBinder& fields) {
  QX_BIND(fields, language, urls);
}

void SocialImage::BindFields(FieldBinder& fields) {
  QX_BIND(fields, imageName, type);
}

QX_BEHAVIOUR(SocialLinkView);
QX_FIELDS(SocialLinkView, Behaviour, _socialImage, _button, _localizationText);

void SocialLinkView::OnCreate() {
  _button->onClick.Connect(this, &SocialLinkView::OnCLick);
}

void SocialLinkView::Init(const SocialUrl& url) {
  // Kept for OnCLick, which runs long after Init has returned.
  _url = url;
  _socialImage->SetSprite(SpritesAsset::GetSprite(SocialManager::Instance().GetImage(url.type)));
  // The caption key comes from the enum name in lower case: a type named Forum gives
  // str_social_forum.
  _localizationText->SetTextString("str_social_" + Text::ToLower(EnumName(url.type)));
}

void SocialLinkView::OnCLick() {
  stage().Get<Device>().OpenUrl(_url.url);
}

QX_BEHAVIOUR(SocialManager);
QX_FIELDS(SocialManager, Behaviour, _socialLanguages, _socialImages);

const SocialLanguage* FindSocial(const std::vector<SocialLanguage>& languages,
                                 std::int32_t language) {
  for (const SocialLanguage& pages : languages) {
    if (pages.language == language) {
      return &pages;
    }
  }
  // Falls back to English once; when English itself is missing the result is null, which also ends
  // the recursion.
  return language == kEnglishLanguage ? nullptr : FindSocial(languages, kEnglishLanguage);
}

// The pointer leads into _socialLanguages, so it must not be kept across a change of that list.
const SocialLanguage* SocialManager::GetSocial(std::int32_t language) const {
  return FindSocial(_socialLanguages, language);
}

std::int32_t SocialManager::GetImage(SocialButtonType type) const {
  for (const SocialImage& image : _socialImages) {
    if (image.type == type) {
      return StringHash(image.imageName);
    }
  }
  // No picture is listed for this type; Init passes the 0 on to GetSprite as it is.
  return 0;
}

void SocialManager::ShowLinks(Node& container, const Prefab<SocialLinkView>& buttonTemplate) const {
  // Cleared before the lookup, so old buttons go even when no pages are found.
  container.DestroyChildren();
  if (const SocialLanguage* pages = GetSocial(Contexts::sharedInstance().global.language().value)) {
    for (const SocialUrl& url : pages->urls) {
      buttonTemplate.Instantiate(container).Init(url);
    }
  }
}

}  // namespace qx
