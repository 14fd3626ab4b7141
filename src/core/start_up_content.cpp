// The start-up's steps that load texts and download content.
#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/retry_prompt.h"
#include "core/start_up.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_localization.h"
#include "ecs/contexts.h"
#include "engine/app/app.h"
#include "engine/device/device.h"
#include "engine/scene/stage.h"
#include "engine/storage/settings.h"
#include "engine/text/format.h"
#include "platform/analytics_manager.h"
#include "platform/asset_manager.h"
#include "ui/framework/localization_text.h"

namespace qx::StartUp {
namespace {

// A float, so that the quotient keeps its fraction: 1572864 bytes give 1.5.
constexpr float kBytesInMegabyte = 1 << 20;

std::optional<std::string> BuiltIn(const std::string& key) {
  return Service<AssetCatalogue>().ReadBuiltIn(key);
}

Ref<LibLocalization> BuiltInTable(std::int32_t language) {
  return LibraryManager::LoadLocalization(BuiltIn(LibraryManager::LocalizationResource(language)));
}

// The player's or else the device's language, or English when the list does not offer that. Only
// the downloaded list may overwrite the player's choice: the built-in one can be behind it.
std::int32_t ChooseLanguage(const LibLanguages& list, bool downloaded) {
  Settings& settings = Service<Settings>();
  // The device's language is just the default for a missing setting; a stored choice goes first.
  const std::int32_t wanted =
      settings.GetInt(kLanguageSetting, Service<Device>().info.systemLanguage);
  // A hidden entry counts as not offered, even if the player chose it earlier.
  const bool offered = static_cast<bool>(list.languages.Find(
      [&](const auto& entry) { return entry->language == wanted && !entry->hide; }));
  const std::int32_t language = offered ? wanted : kEnglishLanguage;
  // If the built-in list lacks the stored language, English is used for now and the setting stays
  // as it is. If the downloaded list lacks it too, English is stored in its place.
  if (offered || downloaded) {
    settings.SetInt(kLanguageSetting, language);
    settings.Save();
  }
  return language;
}

// Ends only when the player accepts. Declining quits the app.
Routine AskToDownload(DialogPopup& dialog, std::int64_t bytes) {
  // Shared with the dialog's callback, which sets it while this routine is suspended.
  const auto accepted = MakeRef<bool>(false);
  const Action quit = [] { Service<App>().Quit(); };
  dialog.Init(
      quit, [accepted] { *accepted = true; }, quit, "str_content_update_header",
      Format(Localize("str_content_update_description"), bytes / kBytesInMegabyte), "str_cancel",
      "str_yes", false);
  co_await Until([accepted] { return *accepted; });
}

Routine Download(BootstrapController& boot, ContentKeys keys, std::int64_t bytes) {
  BootstrapUI& ui = *boot.ui;
  AnalyticsManager::LogEvent("[Loading] Load bundles start");
  ui.download->SetTotalSize(bytes);
  ui.download->Show();
  ui.loading->SetProgressVisible(false);
  // Puts the loading screen back as it was. It is kept in a variable because a retry after a
  // failure needs it again.
  const Action complete = [&ui] {
    ui.download->Hide();
    ui.loading->SetProgressVisible(true);
  };

  // The callbacks below refer to locals of this frame, which stays alive while the download is
  // awaited. An empty value after the await means that no failure was reported.
  std::optional<std::string> failure;
  co_await boot.assetManager().DownloadBundles(
      keys, [&](std::int64_t loaded) { ui.download->SetLoadingProgress(loaded); }, complete,
      [&](std::string text) { failure = std::move(text); });
  if (failure) {
    const bool cheats = boot.contexts().global.cheats().value;
    // With cheats on the popup gets the failure's own text, otherwise a general message.
    co_await AwaitRetry("str_network_error_header", cheats ? *failure : "str_network_error_body");
    // Checks again for missing content instead of reusing the old keys, so the size and the
    // player's consent are asked for anew. `complete` goes along so that the download popup is
    // hidden even if nothing is missing any more.
    co_await LoadBundles(boot, complete);
  }
}

}  // namespace

void InitLocalLocalization(GlobalContext& global) {
  // The list must be in place first, because the choice of language below reads it back from the
  // context.
  global.ReplaceLanguages(
      LibraryManager::LoadLanguages(BuiltIn(LibraryManager::kLanguagesResource)));
  const std::int32_t language = ChooseLanguage(*global.languages().value, false);
  const Ref<LibLocalization> english = BuiltInTable(kEnglishLanguage);
  global.ReplaceLanguage(language);
  // English is always passed first, beside the chosen language. When English is the choice, both
  // share one table and it is read once.
  global.ReplaceLocalization(english,
                             language == kEnglishLanguage ? english : BuiltInTable(language));
}

void InitNames(GlobalContext& global) {
  global.SetNames(LibraryManager::LoadNames(BuiltIn(LibraryManager::kNamesResource)));
}

Routine InitLocalization(GlobalContext& global, AssetManager& assets) {
  bool downloaded = false;
  co_await assets.LoadLanguages([&](const Ref<LibLanguages>& list) {
    // An empty list leaves the built-in one in place, so InitLocalLocalization must have run
    // before. `downloaded` then stays false, which protects the player's stored choice.
    downloaded = !list->languages.empty();
    if (downloaded) {
      global.ReplaceLanguages(list);
    }
  });
  const std::int32_t language = ChooseLanguage(*global.languages().value, downloaded);

  // Tables are requested for the whole list, hidden entries included, and not just for the chosen
  // language.
  std::vector<std::int32_t> languages;
  for (const auto& entry : global.languages().value->languages) {
    languages.push_back(entry->language);
  }
  co_await assets.InitLocalizations(languages, [&] {
    // The fallback works per table: a downloaded English table can go with a built-in one for the
    // chosen language.
    const auto tableOf = [&](std::int32_t wanted) {
      const Ref<LibLocalization> table = assets.GetLocalization(wanted);
      return table ? table : BuiltInTable(wanted);
    };
    global.ReplaceLocalization(tableOf(kEnglishLanguage), tableOf(language));
    // With its tables, so that the labels that hear of it find the new texts.
    global.ReplaceLanguage(language);
  });
}

Routine LoadBundles(BootstrapController& boot, Action loaded) {
  std::int64_t bytes = 0;
  ContentKeys keys;
  // The callback fills the two locals. If it reports 0 bytes, the player is not asked and nothing
  // is downloaded.
  co_await boot.assetManager().CheckBundlesUpdates([&](std::int64_t size, ContentKeys missing) {
    bytes = size;
    keys = std::move(missing);
  });
  if (bytes > 0) {
    co_await AskToDownload(*boot.ui->dialog, bytes);
    co_await Download(boot, keys, bytes);
  }
  // Called whether or not there was a download. On a retry this hides the download popup before
  // the sounds load.
  Invoke(loaded);
  AnalyticsManager::LogEvent("[Loading] Load bundles sounds");
  co_await boot.assetManager().LoadSounds();
}

}  // namespace qx::StartUp
