/*
 * Wires the popup's controls once in OnCreate and fills them from the current state each time Init
 * runs. The toggles act directly through their change handlers. The language and server buttons
 * instead open the shared list popup with rows built on the spot, and its callback turns the
 * picked index back into a language or region, applies it and redraws the label. The static
 * setters take the contexts as a parameter and touch no member of the popup.
 */
#include "ui/menu/settings_popup.h"

#include "battle/net/network_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/start_up.h"
#include "data/meta/lib_localization.h"
#include "data/save/options_save_data.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "platform/asset_manager.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/sound_switches.h"
#include "ui/menu/notifications_settings_popup.h"

namespace qx {
namespace {

OptionsSaveData& OptionsOf(Contexts& contexts) {
  return *contexts.profile.options().value;
}

// The languages that a player may choose, in the list's order.
List<Ref<LibLanguage>> Offered(const GlobalContext& global) {
  List<Ref<LibLanguage>> offered = List<Ref<LibLanguage>>::Empty();
  for (const Ref<LibLanguage>& entry : global.languages().value->languages) {
    // Null and hidden entries are dropped, so an index into this list is not an index into the
    // library's. With languages A, B (hidden) and C, index 1 here is C.
    if (entry && !entry->hide) {
      offered.push_back(entry);
    }
  }
  return offered;
}

NetworkController& RoomsOf(const Contexts& contexts) {
  return *contexts.network.networkController().value;
}

}  // namespace

QX_BEHAVIOUR(SettingsPopup);
QX_FIELDS(SettingsPopup, PopupController, _closeButton, _languageButton, _serverButton,
          _notificationsButton, _musicToggle, _soundToggle, _vibrationToggle, _languageText,
          _serverText, _notificationsPopup);

void SettingsPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &SettingsPopup::OnBack);
  _musicToggle->onValueChanged.Connect(
      this, [this](bool on) { SoundSwitches::SetMusic(contexts(), on); });
  _soundToggle->onValueChanged.Connect(
      this, [this](bool on) { SoundSwitches::SetSound(contexts(), on); });
  // contexts() is read when the toggle changes, not when the handler is connected.
  _vibrationToggle->onValueChanged.Connect(this, [this](bool on) { SetVibration(contexts(), on); });
  _languageButton->onClick.Connect(this, &SettingsPopup::OnLanguage);
  _serverButton->onClick.Connect(this, &SettingsPopup::OnServer);
  _notificationsButton->onClick.Connect(this, [this] { _notificationsPopup->Init(contexts()); });
}

void SettingsPopup::Init(Contexts& contexts) {
  // Goes first: ShowLanguage and ShowServer take no parameter and read contexts().
  PopupController::Init(contexts);
  const OptionsSaveData& options = OptionsOf(contexts);
  // Set silently, because the handlers connected in OnCreate would otherwise write the state that
  // was just read back to where it came from.
  _musicToggle->SetOnSilently(SoundSwitches::MusicOn(contexts));
  _soundToggle->SetOnSilently(SoundSwitches::SoundOn(contexts));
  _vibrationToggle->SetOnSilently(!options.vibration);
  ShowLanguage();
  ShowServer();
  Show();
}

void SettingsPopup::ShowLanguage() {
  const GlobalContext& global = contexts().global;
  // Searches all the library's languages, not only the offered ones, so a current language that is
  // hidden still shows its own name. LanguageName serves when no entry matches.
  const Ref<LibLanguage> current =
      global.languages().value->languages.Find([&](const Ref<LibLanguage>& entry) {
        return entry && entry->language == global.language().value;
      });
  _languageText->SetText(current ? std::string(current->name)
                                 : LanguageName(global.language().value));
}

void SettingsPopup::OnLanguage() {
  const List<Ref<LibLanguage>> offered = Offered(contexts().global);
  List<ListPopupItem> items = List<ListPopupItem>::Empty();
  // One row for each offered entry, in the same order: the callback relies on the row's index
  // being the index in `offered`.
  for (const Ref<LibLanguage>& entry : offered) {
    items.push_back({.sprite = SpritesAsset::GetSprite(entry->icon),
                     .value = std::string(entry->name),
                     .current = entry->language == contexts().global.language().value});
  }
  // The pick comes later, when this popup may be gone, so the callback holds a handle and tests it
  // instead of capturing `this`.
  const Handle<SettingsPopup> self = this;
  SharedUI().list->Init(
      [self, offered](int index) {
        if (self && offered.hasIndex(index)) {
          // The label is redrawn from the global language, not from the pick, so it stays right
          // when SetLanguage returns early without a table.
          SetLanguage(self->contexts(), offered[index]->language);
          self->ShowLanguage();
        }
      },
      {}, "str_settings_language", items, /*isClose=*/true);
}

void SettingsPopup::ShowServer() {
  const NetworkController& network = RoomsOf(contexts());
  _serverText->SetText(network.RegionCodeToName(std::string(network.Region)));
}

void SettingsPopup::OnServer() {
  const NetworkController& network = RoomsOf(contexts());
  // The callback captures its own copy of this vector, so a pick means the row that was shown even
  // if the network's regions change while the list is open. The pings are those of the moment of
  // opening.
  const std::vector<RoomsRegion> regions = network.Regions();
  List<ListPopupItem> items = List<ListPopupItem>::Empty();
  for (const RoomsRegion& region : regions) {
    items.push_back({.text = network.RegionCodeToName(region.code),
                     .value = Localize("str_settings_ping", region.pingMs),
                     .current = region.code == std::string_view(network.Region)});
  }
  const Handle<SettingsPopup> self = this;
  SharedUI().list->Init(
      [self, regions](int index) {
        // A negative index turns into a huge unsigned value, so the one upper bound below rejects
        // it too: -1 becomes the largest std::size_t.
        const auto chosen = static_cast<std::size_t>(index);
        // The order matters: the bound is tested before regions[chosen] is read, and the label is
        // redrawn only when ChangeRegion reports success.
        if (self && chosen < regions.size() &&
            RoomsOf(self->contexts()).ChangeRegion(regions[chosen].code)) {
          self->ShowServer();
        }
      },
      {}, "str_server", items, /*isClose=*/true);
}

void SettingsPopup::SetVibration(Contexts& contexts, bool on) {
  // Must stay the mirror of the negation in Init. Switching on stores false, which Init later
  // shows as on.
  OptionsOf(contexts).vibration = !on;
  ProfileExtension::Save(contexts);
}

void SettingsPopup::SetLanguage(Contexts& contexts, std::int32_t language) {
  GlobalContext& global = contexts.global;
  const AssetManager& assets = *global.assets().value;
  // Looked up before anything is changed, so a missing table leaves the language, the device
  // setting and the profile as they were.
  const Ref<LibLocalization> table = assets.GetLocalization(language);
  if (!table) {
    return;  // not loaded with the content: the screens keep the texts that they have
  }
  // Only the table is swapped; the current `def` is handed over again.
  global.ReplaceLocalization(global.localization().def, table);
  global.ReplaceLanguage(language);
  Settings& settings = Service<Settings>();
  // Kept in the settings under StartUp's key, apart from the profile that is saved below.
  settings.SetInt(StartUp::kLanguageSetting, language);
  settings.Save();
  ProfileExtension::Save(contexts);
}

}  // namespace qx
