/*
 * Runs the checks of names quoted in C++ source over short snippets and compares what they report.
 * A snippet goes in as a pair of path and text together with the names that the content makes, and
 * the result comes back in Findings: a missing text is an error, a missing sprite, sound or
 * template a missing asset. The later tests go further: one lets PackContent read real files from
 * a temporary folder, the other checks names that the code puts together, for which no source is
 * passed in.
 */
#include "pack/code_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "pack/content_packer.h"

namespace qx {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The snippets below are measured against this small content. A hashed name may be a template or a
// sound: SmokePuff is only among the templates and MonsterDeath only among the sounds, yet both
// pass.
const ContentNames kNames{.texts = {"str_ok"},
                          .sprites = {"icon_gift"},
                          .templates = {"MainMenu", "SmokePuff"},
                          .sounds = {"click", "MonsterDeath"}};

// The path is always ui/a.cpp, which is why the expected messages begin with it.
Findings Check(std::string code) {
  Findings findings;
  CheckCodeNames({{"ui/a.cpp", std::move(code)}}, kNames, findings);
  return findings;
}

TEST(CodeNamesTest, NamesThatTheContentMakesPass) {
  const Findings findings = Check(R"(
    label->Set("str_ok");
    constexpr int kPuff = StringHash("SmokePuff");
    constexpr int kDeath = StringHash("MonsterDeath");
    icon->SetSprite(SpritesAsset::GetSprite("icon_gift"));
    SoundManager::Instance().Play("click");
    std::string _clickSound = "click";
    inline constexpr char kMainMenuScene[] = "MainMenu";
    // Completed by the code: never checked.
    Localize("str_rating_" + group);
    SpritesAsset::GetSprite("currency_" + name);
    // Animation clips are no sounds.
    icon->Play("idle");
  )");
  EXPECT_THAT(findings.errors, IsEmpty());
  EXPECT_THAT(findings.missingAssets, IsEmpty());
}

TEST(CodeNamesTest, EachMissingNameIsFoundWithItsLine) {
  const Findings findings = Check(R"(label->Set("str_gone");
    constexpr int kFlash = StringHash("FlashGone");
    icon->SetSprite(SpritesAsset::GetSprite("icon_gone"));
    SoundManager::Instance().Play("gone");
    std::string _clickSound = "clack";
    inline constexpr char kBattleScene[] = "Battle";
    SystemDialog::Open(_stage, "LocalGone", {}, done);
  )");
  EXPECT_THAT(findings.errors, ElementsAre("ui/a.cpp:1: str_gone has no text in text/en"));
  EXPECT_THAT(
      findings.missingAssets,
      ElementsAre("ui/a.cpp:2: there is no template or sound FlashGone",
                  "ui/a.cpp:3: there is no sprite icon_gone", "ui/a.cpp:4: there is no sound gone",
                  "ui/a.cpp:5: there is no sound clack", "ui/a.cpp:6: there is no template Battle",
                  "ui/a.cpp:7: there is no template LocalGone"));
}

// The packer's own messages quote names that are no content.
TEST(CodeNamesTest, ThePackerChecksTheCodeButNotItself) {
  const TemporaryFolder folder;
  const std::string code = folder.path() + "/src";
  Files::Write(code + "/ui/a.h", R"(constexpr char kKey[] = "str_from_the_screen";)");
  Files::Write(code + "/pack/b.cpp", R"(Explain("str_from_the_packer");)");
  const auto errorsWith = [&](std::string codeDir) {
    // The content folder holds little besides the code, so the expectations look for single
    // messages and leave room for other errors.
    return PackContent({.contentDir = folder.path(),
                        .outputDir = folder.path() + "/out",
                        .codeDir = std::move(codeDir)})
        .errors;
  };
  EXPECT_THAT(errorsWith(code), Contains("ui/a.h:1: str_from_the_screen has no text in text/en"));
  EXPECT_THAT(errorsWith(code), Not(Contains(testing::HasSubstr("str_from_the_packer"))));
  EXPECT_THAT(errorsWith(""), Not(Contains(testing::HasSubstr("str_from_the_screen"))));
}

TEST(CodeNamesTest, NamesThatTheCodeCompletesWantEveryValue) {
  Findings findings;
  // No source goes in here: the check itself knows the families and the path it reports for each.
  // kNames has none of their members, so every value looked for below comes up missing.
  CheckCodeFamilies(kNames, findings);
  EXPECT_THAT(findings.errors,
              Contains("meta/rewards/quest_item.cpp: str_legendary_units has no text in text/en"));
  EXPECT_THAT(findings.errors, Contains(testing::HasSubstr("str_sabotage")));
  EXPECT_THAT(
      findings.missingAssets,
      Contains("ui/framework/currency_views.cpp: there is no sprite currency_avatar_frame"));
  EXPECT_THAT(findings.missingAssets, Contains(testing::HasSubstr("icon_clan_role_owner")));
}

}  // namespace
}  // namespace qx
