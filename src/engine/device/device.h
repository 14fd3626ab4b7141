// What the game asks of the machine it runs on. A service of the stage: `Service<Device>()`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Pixels at the screen's edges that a cut-out or a system bar covers. A window has none.
struct ScreenInsets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

struct DeviceInfo {
  // Languages are numbered in the order of their English names, from Afrikaans; 10 is English.
  std::int32_t systemLanguage = 10;
  int systemMemoryMegabytes = 0;
  // The painter runs on the processor and uses no graphics card.
  int graphicsMemoryMegabytes = 0;
  std::string graphicsDeviceType = "Software";
  ScreenInsets screenInsets;
};

// The language number of a locale such as "de_AT.UTF-8"; 42 for an unknown language.
std::int32_t LanguageOfLocale(std::string_view locale);

class Device {
 public:
  virtual ~Device() = default;

  virtual std::string GetClipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual void Vibrate() = 0;

  // Hands a web, mail or store address to the user's program for it. Addresses come from servers,
  // so any other kind is refused. False when nothing was opened.
  bool OpenUrl(const std::string& url);

  // On, the screen stays lit however long nobody touches it; off, it sleeps after the system's time
  // again. Off at the start.
  void KeepScreenOn(bool on);
  bool keepsScreenOn() const { return _screenOn; }

  DeviceInfo info;

 private:
  virtual bool Open(const std::string& url) = 0;
  virtual void SetScreenSaver(bool /*allowed*/) {}

  bool _screenOn = false;
};

// Needs the window to exist.
class DesktopDevice final : public Device {
 public:
  DesktopDevice();

  std::string GetClipboard() const override;
  void SetClipboard(const std::string& text) override;
  // A desktop has nothing that vibrates.
  void Vibrate() override {}

 private:
  bool Open(const std::string& url) override;
  void SetScreenSaver(bool allowed) override;
};

// Touches nothing outside, and keeps what it was asked for tests to look at.
class HeadlessDevice final : public Device {
 public:
  std::string GetClipboard() const override { return _clipboard; }
  void SetClipboard(const std::string& text) override { _clipboard = text; }
  void Vibrate() override {}

  const std::vector<std::string>& openedUrls() const { return _openedUrls; }

 private:
  bool Open(const std::string& url) override;

  std::string _clipboard;
  std::vector<std::string> _openedUrls;
};

}  // namespace qx
