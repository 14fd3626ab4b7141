/*
 * Maps the user's locale to a language number and does through SDL what the game asks of the
 * machine. The base class decides and its subclasses act: OpenUrl tests an address before the
 * private Open sees it, and KeepScreenOn records the wish before SetScreenSaver carries it out.
 */
#include "engine/device/device.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/text/text.h"

namespace qx {
namespace {

// The codes of each language, by its number.
constexpr std::string_view kLanguageCodes[] = {
    "af", "ar",         "eu", "be", "bg",          "ca",         "zh", "cs", "da",
    "nl", "en c posix", "et", "fo", "fi",          "fr",         "de", "el", "he",
    "hu", "is",         "id", "it", "ja",          "ko",         "lv", "lt", "no nb nn",
    "pl", "pt",         "ro", "ru", "sr hr bs",    "sk",         "sl", "es", "sv",
    "th", "tr",         "uk", "vi", "zh_cn zh_sg", "zh_tw zh_hk"};
// One past the last index, 42, which is also what a search that finds nothing yields below.
constexpr std::int32_t kUnknownLanguage = std::size(kLanguageCodes);

constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "mailto:", "market://"};

// Compares whole words, so "c" finds English at 10 and not Catalan's "ca".
std::int32_t LanguageOfCode(std::string_view code) {
  const auto found = std::ranges::find_if(kLanguageCodes, [&](std::string_view codes) {
    return std::ranges::count(Text::Words(codes), code) > 0;
  });
  return found - std::begin(kLanguageCodes);
}

// The first variable that is set and not empty wins. With none, "C" leads to English through the
// table.
std::string_view UserLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* locale = std::getenv(variable); locale && *locale) {
      return locale;
    }
  }
  return "C";
}

}  // namespace

std::int32_t LanguageOfLocale(std::string_view locale) {
  // Cuts off encoding and modifier: "de_AT.UTF-8" becomes "de_at". Without either, the whole
  // locale stays.
  const std::string code = Text::ToLower(locale.substr(0, locale.find_first_of(".@")));
  const std::int32_t regional = LanguageOfCode(code);
  // The full code goes first because "zh_cn" has its own number, 40, while plain "zh" is 6.
  // "de_at" is not listed, so "de" decides and gives 15.
  return regional != kUnknownLanguage ? regional : LanguageOfCode(code.substr(0, code.find('_')));
}

bool Device::OpenUrl(const std::string& url) {
  const auto hasScheme = [address = Text::ToLower(url)](std::string_view scheme) {
    return address.starts_with(scheme);
  };
  // The scheme is compared in lower case, but Open gets the address as it was written.
  if (std::ranges::any_of(kOpenableSchemes, hasScheme) && Open(url)) {
    return true;
  }
  // An address may carry a token, so only its scheme is logged.
  Log::Warning("Cannot open an address of the kind '{}'", url.substr(0, url.find(':')));
  return false;
}

void Device::KeepScreenOn(bool on) {
  _screenOn = on;
  SetScreenSaver(!on);
}

DesktopDevice::DesktopDevice() {
  info = {.systemLanguage = LanguageOfLocale(UserLocale()),
          .systemMemoryMegabytes = SDL_GetSystemRAM()};
  // A window keeps the screen lit by default; the game does so only while it needs to.
  SetScreenSaver(true);
}

void DesktopDevice::SetScreenSaver(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

std::string DesktopDevice::GetClipboard() const {
  // SDL allocates this text, so it must go back through SDL_free, which happens once the returned
  // string has been built.
  const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void DesktopDevice::SetClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning("Cannot copy to the clipboard: {}", SDL_GetError());
  }
}

bool DesktopDevice::Open(const std::string& url) {
  // SDL passes the address as one argument, with no shell in between.
  return SDL_OpenURL(url.c_str()) == 0;
}

// Reports success, so OpenUrl returns true for each address that passes its scheme test.
bool HeadlessDevice::Open(const std::string& url) {
  _openedUrls.push_back(url);
  return true;
}

}  // namespace qx
