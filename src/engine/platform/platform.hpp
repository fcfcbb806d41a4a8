#pragma once
// Facts about the desktop the game runs on (the stand-ins for what a phone would report), the few
// settable ones the window and the app fill in, and opening a web page in the user's browser.
// All members are static and callable from any thread.
#include <string>
#include <string_view>

namespace engine {

class Platform {
 public:
  struct Size {
    int width = 1080;
    int height = 1920;
  };

  // /sys/devices/virtual/dmi/id/product_name, or "Desktop".
  static std::string DeviceModel();
  // "<PRETTY_NAME of /etc/os-release> (<uname sysname> <release>)", e.g.
  // "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)"; the uname part alone without os-release.
  static std::string OperatingSystem();
  // FNV-1a 64 of /etc/machine-id (or /var/lib/dbus/machine-id) as 16 lower-case hex digits, stable
  // across runs; "unknown" without a machine id. The raw id never leaves the machine.
  static std::string DeviceUniqueId();
  static std::string Fnv1a64Hex(std::string_view data);

  static std::string AppVersion();  // default "0.1.0"
  static void SetAppVersion(std::string version);
  static std::string PackageId();  // default "cn.idiomladder.game"
  static void SetPackageId(std::string id);

  // True when any interface other than loopback is up and has an address.
  static bool NetworkReachable();

  // The user's language as a tag like "zh-CN", from the first set of LC_ALL, LC_MESSAGES, LANG.
  static std::string SystemLanguage();
  // "zh_CN.UTF-8" -> "zh-CN", "sr_RS@latin" -> "sr-RS", "zh_Hant_TW" -> "zh-Hant-TW", "de" -> "de";
  // "C", "POSIX", empty or unreadable -> "en".
  static std::string LanguageFromLocale(std::string_view locale);

  static Size ScreenSize();  // default 1080x1920 until the window reports its size
  static void SetScreenSize(int width, int height);

  // Opens an http:// or https:// URL with xdg-open, started with posix_spawnp and the URL as its one
  // argument (never through a shell). Anything else is refused. False when refused or when the opener
  // cannot be started; it does not wait for the browser.
  static bool OpenUrl(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);
  // The program OpenUrl starts (default "xdg-open"); tests point it at a recorder script.
  static void SetUrlOpener(std::string program);

  // Settable facts back to their defaults (tests).
  static void Reset();
};

}  // namespace engine
