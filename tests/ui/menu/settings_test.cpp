// The settings of the side menu: what each switch keeps in the profile's record, the tags of the
// push notifications, and that all of it comes back with the next start.
#include "data/meta/lib_localization.h"
#include "data/save/options_save_data.h"
#include "ui/menu/menu_test.h"
#include "ui/menu/notifications_settings_popup.h"
#include "ui/menu/settings_popup.h"

namespace qx {
namespace {

using testing::Contains;

class SettingsTest : public MenuTest {
 protected:
  static OptionsSaveData& options() { return *profile().options().value; }

  void OpenSettings() {
    driver().Tap("menuButtonsButton");
    driver().Tap("MainMenuButtonsPopup/settingsButton");
    driver().Until("SettingsPopup/musicToggle", Driver::kPatience);
  }

  // Each change saved itself: the restart only lets those saves arrive first.
  void Restart() {
    driver().Wait(1);
    driver().Restart();
    driver().Until("MainMenuUI", 30);
    driver().Absent("LoadingUI", 30);
  }
};

TEST_F(SettingsTest, TheSwitchesWriteTheRecordAndComeBackAfterARestart) {
  EnterMenu();
  OpenSettings();
  driver().Until("SettingsPopup/vibrationToggle/whenOn", 0);
  driver().Tap("SettingsPopup/musicToggle");
  driver().Tap("SettingsPopup/vibrationToggle");
  EXPECT_EQ(options().musicLevel, 0.0f);
  EXPECT_EQ(options().soundLevel, 1.0f);
  // The record keeps whether vibration is switched off.
  EXPECT_TRUE(options().vibration);
  driver().Tap("SettingsPopup/soundToggle");
  driver().Tap("SettingsPopup/vibrationToggle");
  EXPECT_EQ(options().soundLevel, 0.0f);
  EXPECT_FALSE(options().vibration);
  driver().Tap("SettingsPopup/vibrationToggle");

  driver().Tap("SettingsPopup/notificationsButton");
  driver().Tap("NotificationsSettingsPopup/ratingsToggle");
  EXPECT_TRUE(options().notifications->ratingsDisable);
  EXPECT_FALSE(options().notifications->disable);
  EXPECT_FALSE(options().notifications->shopDisable);
  EXPECT_THAT(Sent("notifications tag"), Contains("ratings | False"));
  driver().Tap("NotificationsSettingsPopup/enableToggle");
  EXPECT_TRUE(options().notifications->disable);
  EXPECT_THAT(Sent("notifications tag"), Contains("enable | False"));

  Restart();
  EXPECT_EQ(options().musicLevel, 0.0f);
  EXPECT_EQ(options().soundLevel, 0.0f);
  EXPECT_TRUE(options().vibration);
  EXPECT_TRUE(options().notifications->disable);
  EXPECT_TRUE(options().notifications->ratingsDisable);
  OpenSettings();
  driver().Absent("SettingsPopup/musicToggle/whenOn", 0);
  driver().Absent("SettingsPopup/soundToggle/whenOn", 0);
  driver().Absent("SettingsPopup/vibrationToggle/whenOn", 0);
  driver().Tap("SettingsPopup/notificationsButton");
  driver().Until("NotificationsSettingsPopup/shopToggle/whenOn", Driver::kPatience);
  driver().Absent("NotificationsSettingsPopup/enableToggle/whenOn", 0);
  driver().Absent("NotificationsSettingsPopup/ratingsToggle/whenOn", 0);
}

// All notifications off leaves the shop's and the ratings' switches greyed with their own choices,
// also when the popup opens again; on again, they switch.
TEST_F(SettingsTest, AllNotificationsOffGreysTheKindsAndKeepsTheirChoices) {
  EnterMenu();
  OpenSettings();
  driver().Tap("SettingsPopup/notificationsButton");
  driver().Tap("NotificationsSettingsPopup/enableToggle");
  EXPECT_TRUE(options().notifications->disable);
  for (const char* kind : {"shopToggle", "ratingsToggle"}) {
    const std::string toggle = std::string("NotificationsSettingsPopup/") + kind;
    driver().ExpectBlocked(toggle);
    driver().Until(toggle + "/whenOn", 0);
  }
  EXPECT_FALSE(options().notifications->shopDisable);
  EXPECT_FALSE(options().notifications->ratingsDisable);

  driver().Tap("NotificationsSettingsPopup/closeButton");
  driver().Absent("NotificationsSettingsPopup", Driver::kPatience);
  driver().Tap("SettingsPopup/notificationsButton");
  driver().Until("NotificationsSettingsPopup/shopToggle/whenOn", Driver::kPatience);
  driver().ExpectBlocked("NotificationsSettingsPopup/shopToggle");
  driver().Tap("NotificationsSettingsPopup/enableToggle");
  driver().Tap("NotificationsSettingsPopup/shopToggle");
  EXPECT_FALSE(options().notifications->disable);
  EXPECT_TRUE(options().notifications->shopDisable);
  EXPECT_FALSE(options().notifications->ratingsDisable);
}

TEST_F(SettingsTest, TheLanguageListOffersTheLanguagesAndMarksTheCurrentOne) {
  EnterMenu();
  OpenSettings();
  driver().Expect("SettingsPopup/languageText", "English");
  driver().Tap("SettingsPopup/languageButton");
  driver().Until("ListPopupButton:English/currentObject", Driver::kPatience);
  driver().Tap("ListPopupButton:English");
  driver().Absent("ListPopup", Driver::kPatience);
  EXPECT_EQ(global().language().value, kEnglishLanguage);
  // A language whose table the content did not bring changes nothing.
  SettingsPopup::SetLanguage(contexts(), 999);
  EXPECT_EQ(global().language().value, kEnglishLanguage);
  driver().Expect("SettingsPopup/languageText", "English");
}

}  // namespace
}  // namespace qx
