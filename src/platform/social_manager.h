// The game's community pages, one set for each language, and the buttons that open them.
#pragma once

#include "engine/scene/sole_instance.h"

namespace qx {

class Button;
class Image;
class LocalizationText;

enum class SocialButtonType : std::int32_t {
  VK,
  Facebook,
  Telegram,
  YouTube,
  Twitter,
  Instagram,
  Reddit,
  Discord
};
QX_ENUM(SocialButtonType, VK, Facebook, Telegram, YouTube, Twitter, Instagram, Reddit, Discord);

struct SocialUrl {
  void BindFields(FieldBinder& fields);

  SocialButtonType type{};
  std::string url;
};

struct SocialLanguage {
  void BindFields(FieldBinder& fields);

  std::int32_t language = 0;
  std::vector<SocialUrl> urls;
};

struct SocialImage {
  void BindFields(FieldBinder& fields);

  std::string imageName;
  SocialButtonType type{};
};

// One button. Its template is `SocialLink`.
class SocialLinkView : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(const SocialUrl& url);

 protected:
  void OnCreate() override;

 private:
  void OnCLick();

  Handle<Image> _socialImage;
  Handle<Button> _button;
  Handle<LocalizationText> _localizationText;
  SocialUrl _url;
};

// The first entry of that language, else the first English one, else null.
const SocialLanguage* FindSocial(const std::vector<SocialLanguage>& languages,
                                 std::int32_t language);

class SocialManager : public SoleInstance<SocialManager> {
 public:
  void BindFields(FieldBinder& fields) override;

  // That language's pages, else the English ones, else null.
  const SocialLanguage* GetSocial(std::int32_t language) const;
  // The hash of the icon's name; 0 without one.
  std::int32_t GetImage(SocialButtonType type) const;

  // Replaces the children of `container` by a button for each page of the player's language.
  void ShowLinks(Node& container, const Prefab<SocialLinkView>& buttonTemplate) const;

 private:
  std::vector<SocialLanguage> _socialLanguages;
  std::vector<SocialImage> _socialImages;
};

}  // namespace qx
