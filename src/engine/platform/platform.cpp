/*
 * Gathers facts about the Linux system the game runs on and keeps a few values that can be set at
 * run time. The facts are read afresh on each call from system files, uname, getifaddrs or the
 * environment, with a fallback when a source gives nothing. The settable values live in one
 * State() object behind its mutex and are handed out as copies. OpenUrl checks a URL, starts an
 * opener process and records its pid; openers that have ended are reaped by a later OpenUrl or
 * Reset.
 */
#include "engine/platform/platform.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {
namespace {

// The initial values are repeated in Reset, so a change here has to be made there too.
struct Settable {
  std::mutex mutex;  // guards everything below
  std::string appVersion = "0.1.0";
  std::string packageId = "cn.idiomladder.game";
  Platform::Size screen;
  std::string urlOpener = "xdg-open";
  std::vector<pid_t> children;  // openers not reaped yet
};

// Built on first use, so it is ready even if a static initializer elsewhere calls a setter.
Settable& State() {
  static Settable state;
  return state;
}

// The result is a view into the same text, which has to outlive it. The casts are needed because
// isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The first line of a small system file, trimmed; empty when it cannot be read.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  return std::string(Trim(line));
}

// Control characters would break log lines and report fields; a fact is plain text.
std::string Printable(std::string s) {
  // Bytes from 0x80 up are kept, so UTF-8 text survives. Each control character becomes one space.
  std::replace_if(
      s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
  return s;
}

// PRETTY_NAME from an os-release file: KEY=value lines, the value optionally quoted.
std::string PrettyName(const char* path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::string_view l = Trim(line);
    if (!l.starts_with("PRETTY_NAME=")) continue;
    std::string_view value = l.substr(12);
    // Quotes are removed only as a matching pair; the size test keeps a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
      // Drops a backslash and keeps the character after it, so \" becomes ". A backslash at the
      // very end stays.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      out += value[i];
    }
    return out;
  }
  return {};
}

// Empty text fails here, whereas all_of alone would accept it.
bool AllOf(std::string_view s, int (*pred)(int)) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// waitpid gives 0 for a child that is still running, so that pid stays listed. Ended children
// leave the list, as do pids it reports an error for. Until it is waited for, an ended child
// remains a zombie.
void ReapChildren(Settable& state) {
  // Called with state.mutex held; waitpid with WNOHANG never blocks.
  std::erase_if(state.children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string Platform::DeviceModel() {
  std::string model = Printable(FirstLine("/sys/devices/virtual/dmi/id/product_name"));
  return model.empty() ? "Desktop" : model;
}

std::string Platform::OperatingSystem() {
  std::string kernel;
  utsname u{};
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release;
  std::string pretty = PrettyName("/etc/os-release");
  // Also tried when the first file exists but has no PRETTY_NAME or an empty one.
  if (pretty.empty()) pretty = PrettyName("/usr/lib/os-release");
  pretty = Printable(pretty);
  if (pretty.empty()) return kernel.empty() ? "Linux" : kernel;
  // "Example OS" and "Linux 6.1.0" give "Example OS (Linux 6.1.0)"; if only one is known, it
  // stands alone.
  return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

// 64-bit FNV-1a: XOR first, then multiply, with the product wrapping modulo 2^64. Bytes are taken
// as unsigned, so values above 0x7f are not sign-extended. The result is padded to 16 hex digits.
std::string Platform::Fnv1a64Hex(std::string_view data) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : data) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return fmt::format("{:016x}", hash);
}

// Returns a hash in place of the machine id itself. The first file with a non-empty first line
// wins, so changing the path order or the hash can change the id of an existing machine. Machines
// with neither file share "unknown".
std::string Platform::DeviceUniqueId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string id = FirstLine(path);
    if (!id.empty()) return Fnv1a64Hex(id);
  }
  Log::Warning("Platform: no machine id in /etc/machine-id or /var/lib/dbus/machine-id");
  return "unknown";
}

std::string Platform::AppVersion() {
  std::lock_guard lock(State().mutex);
  // The copy is made before the lock is released, so a setter on another thread cannot change the
  // string midway.
  return State().appVersion;
}

void Platform::SetAppVersion(std::string version) {
  // Trim serves only to detect blank text; the version is stored as given.
  if (Trim(version).empty()) {
    Log::Warning("Platform::SetAppVersion: empty version ignored");
    return;
  }
  std::lock_guard lock(State().mutex);
  State().appVersion = std::move(version);
}

std::string Platform::PackageId() {
  std::lock_guard lock(State().mutex);
  return State().packageId;
}

void Platform::SetPackageId(std::string id) {
  if (Trim(id).empty()) {
    Log::Warning("Platform::SetPackageId: empty id ignored");
    return;
  }
  std::lock_guard lock(State().mutex);
  State().packageId = std::move(id);
}

bool Platform::NetworkReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning("Platform: getifaddrs failed, network taken as unreachable");
    return false;
  }
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before sa_family
    // is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    int family = a->ifa_addr->sa_family;
    // Entries of other families, such as Linux's packet addresses, do not count. True means that a
    // non-loopback interface is up with an IP address, not that a server answers.
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

// Turns a POSIX locale name into a language tag: "zh_TW.UTF-8" becomes "zh-TW" and "zh_hant_tw"
// becomes "zh-Hant-TW". Names without a usable language, such as "C.UTF-8", give "en".
std::string Platform::LanguageFromLocale(std::string_view locale) {
  std::string_view name = Trim(locale);
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "en";

  std::vector<std::string_view> parts;
  // Empty parts are kept: "en__US" splits into "en", "" and "US", and the empty one ends the tag
  // at "en".
  for (size_t start = 0;;) {
    size_t end = name.find_first_of("_-", start);
    parts.push_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string_view language = parts[0];
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, std::isalpha)) return "en";

  std::string tag;
  for (char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view p = parts[i];
    if (p.size() == 4 && AllOf(p, std::isalpha)) {  // script, e.g. Hant
      tag += '-';
      tag += static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
      for (char c : p.substr(1)) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if ((p.size() == 2 && AllOf(p, std::isalpha)) || (p.size() == 3 && AllOf(p, std::isdigit))) {
      // A region is two letters or three digits, as in "pt-BR" or "es-419".
      tag += '-';
      for (char c : p) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      break;  // something we do not understand: the part so far is still a sound tag
    }
  }
  return tag;
}

std::string Platform::SystemLanguage() {
  // The order follows POSIX precedence, where LC_ALL overrides the others. A variable set to an
  // empty string counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageFromLocale(value);
  }
  return "en";
}

Platform::Size Platform::ScreenSize() {
  std::lock_guard lock(State().mutex);
  return State().screen;
}

void Platform::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warningf("Platform::SetScreenSize: {}x{} ignored", width, height);
    return;
  }
  std::lock_guard lock(State().mutex);
  State().screen = {width, height};
}

bool Platform::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 8192) return false;
  auto startsNoCase = [&](std::string_view prefix) {
    // Only the URL's characters are lowered, so the prefix must be passed in lower case.
    return url.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  size_t hostAt;
  if (startsNoCase("http://")) {
    hostAt = 7;
  } else if (startsNoCase("https://")) {
    hostAt = 8;
  } else {
    return false;
  }
  if (hostAt >= url.size() || std::string_view("/?#").find(url[hostAt]) != std::string_view::npos)
    return false;
  // No spaces or control characters: a URL is one word.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

void Platform::SetUrlOpener(std::string program) {
  std::lock_guard lock(State().mutex);
  State().urlOpener = program.empty() ? "xdg-open" : std::move(program);
}

bool Platform::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warningf("Platform::OpenUrl: refused \"{}\" (only http:// and https:// URLs are opened)",
                  Printable(url.substr(0, 200)));
    return false;
  }
  std::string program;
  {
    // The lock covers only the reaping and the copy of the program name, so other callers do not
    // wait while the process starts.
    std::lock_guard lock(State().mutex);
    ReapChildren(State());
    program = State().urlOpener;
  }
  // argv takes non-const pointers, hence the copy. The URL is passed as one argument without a
  // shell command line, so characters such as & need no quoting.
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Gives the opener an empty standard input instead of the game's own.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself rather than setting errno.
  // Success means the opener was started, not that it showed the page.
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Warningf("Platform::OpenUrl: could not start {}: {}", program, std::strerror(error));
    return false;
  }
  std::lock_guard lock(State().mutex);
  State().children.push_back(pid);
  return true;
}

void Platform::Reset() {
  std::lock_guard lock(State().mutex);
  Settable& s = State();
  s.appVersion = "0.1.0";
  s.packageId = "cn.idiomladder.game";
  s.screen = {};
  s.urlOpener = "xdg-open";
  // Openers still running stay in the list, so a later call can reap them.
  ReapChildren(s);
}

}  // namespace engine
