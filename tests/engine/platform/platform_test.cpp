/*
 * Checks Platform's static functions, from parsing locale names to starting the program that opens
 * a URL. What they set outlives a single test, so the fixture calls Platform::Reset() after each
 * one. Two helpers cover what lies outside Platform: ScopedEnv puts environment variables back
 * when it goes out of scope, and RecordingOpener has a small shell script take the browser's place
 * and leave a file behind. A test that opens URLs builds the opener first, then calls OpenUrl,
 * then waits on Recorded.
 */
#include "engine/platform/platform.hpp"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleLevel(LogType::Error); }
  // Runs even when an ASSERT ends the test early, so a version or screen size set halfway does not
  // leak into the next test.
  void TearDown() override {
    Platform::Reset();
    Log::SetConsoleLevel(LogType::Information);
  }
};

TEST_F(PlatformTest, LocaleNamesMapToLanguageTags) {
  struct Case {
    const char* locale;
    const char* tag;
  };
  // The encoding after "." and the modifier after "@" are dropped, and letter case is normalised,
  // so "ZH_cn" gives "zh-CN". A four-letter script and a three-digit region are kept, while the
  // trailing "POSIX" of "en_US_POSIX" is not. Names without a usable language part, such as "x" or
  // "1234_56", give "en".
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh-CN"},
      {"zh_TW.Big5", "zh-TW"},
      {"en_US.utf8", "en-US"},
      {"de_DE@euro", "de-DE"},
      {"sr_RS@latin", "sr-RS"},
      {"zh_Hant_TW", "zh-Hant-TW"},
      {"ja", "ja"},
      {"ZH_cn", "zh-CN"},
      {"es_419", "es-419"},
      {"fil_PH", "fil-PH"},
      {"pt-BR", "pt-BR"},
      {"en_US_POSIX", "en-US"},
      {"C", "en"},
      {"C.UTF-8", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"  ", "en"},
      {"x", "en"},
      {"1234_56", "en"},
      {"中文_CN", "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.tag) << '"' << c.locale << '"';
}

// Sets or clears locale variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name saves the old value. LC_ALL is set three times in the test
    // below, and saving again would restore a test value instead of the real one.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      // A variable that was unset has to be removed again, because setting it to "" would leave it
      // present.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // Value of each touched variable before its first Set; nullopt means it was not set at all.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PlatformTest, SystemLanguageTakesTheFirstSetLocaleVariable) {
  ScopedEnv env;
  // All three are cleared first, since a value inherited from the developer's shell would decide
  // the results below.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Platform::SystemLanguage(), "en");
  // The variables are added from lowest to highest precedence, so each new one has to override
  // those already set.
  env.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(Platform::SystemLanguage(), "fr-FR");
  env.Set("LC_MESSAGES", "zh_CN.UTF-8");
  EXPECT_EQ(Platform::SystemLanguage(), "zh-CN");
  env.Set("LC_ALL", "");  // set but empty does not count
  EXPECT_EQ(Platform::SystemLanguage(), "zh-CN");
  // "C" does count as set: it hides the zh_CN value in LC_MESSAGES and gives the default.
  env.Set("LC_ALL", "C");
  EXPECT_EQ(Platform::SystemLanguage(), "en");
}

TEST_F(PlatformTest, Fnv1a64MatchesTheReferenceValues) {
  // Empty input runs no hashing round, so the result is the 64-bit FNV-1a offset basis itself.
  EXPECT_EQ(Platform::Fnv1a64Hex(""), "cbf29ce484222325");
  EXPECT_EQ(Platform::Fnv1a64Hex("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(Platform::Fnv1a64Hex("foobar"), "85944171f73967e8");
}

TEST_F(PlatformTest, DeviceFactsAreFilledIn) {
  EXPECT_FALSE(Platform::DeviceModel().empty());

  utsname u{};
  // Must stop here on failure: the zeroed fields would be empty strings, which find() locates in
  // any text, and the checks below would pass for nothing.
  ASSERT_EQ(uname(&u), 0);
  std::string os = Platform::OperatingSystem();
  EXPECT_NE(os.find(u.sysname), std::string::npos) << os;
  EXPECT_NE(os.find(u.release), std::string::npos) << os;

  std::string id = Platform::DeviceUniqueId();
  EXPECT_EQ(id, Platform::DeviceUniqueId());
  std::ifstream machineId("/etc/machine-id");
  std::string raw;
  // Reading with >> stops at whitespace, so the file's trailing newline is not part of the hashed
  // text. A missing or empty file takes the other branch.
  if (machineId >> raw) {
    EXPECT_EQ(id, Platform::Fnv1a64Hex(raw));
    // The raw machine id must not show through in the id handed out.
    EXPECT_EQ(id.find(raw), std::string::npos);
  } else {
    EXPECT_FALSE(id.empty());
  }
}

TEST_F(PlatformTest, SettableFactsKeepSoundValues) {
  EXPECT_EQ(Platform::AppVersion(), "0.1.0");
  EXPECT_EQ(Platform::PackageId(), "cn.idiomladder.game");
  EXPECT_EQ(Platform::ScreenSize().width, 1080);
  EXPECT_EQ(Platform::ScreenSize().height, 1920);

  Platform::SetAppVersion("1.2.3");
  Platform::SetPackageId("cn.idiomladder.test");
  Platform::SetScreenSize(720, 1280);
  // Blank text and sizes with a zero or negative side are ignored as a whole, so the values set
  // just above must survive.
  Platform::SetAppVersion("");
  Platform::SetPackageId("  ");
  Platform::SetScreenSize(0, 1280);
  Platform::SetScreenSize(720, -5);
  EXPECT_EQ(Platform::AppVersion(), "1.2.3");
  EXPECT_EQ(Platform::PackageId(), "cn.idiomladder.test");
  EXPECT_EQ(Platform::ScreenSize().width, 720);
  EXPECT_EQ(Platform::ScreenSize().height, 1280);

  Platform::Reset();
  EXPECT_EQ(Platform::AppVersion(), "0.1.0");
  EXPECT_EQ(Platform::ScreenSize().width, 1080);
}

// A stand-in browser opener that writes its argument count and first argument to a file.
class RecordingOpener {
 public:
  RecordingOpener() {
    std::string pattern = (fs::temp_directory_path() / "idiom-open-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    script_ = dir_ / "opener.sh";
    out_ = dir_ / "opened.txt";
    // The script writes a .tmp file and renames it, so a poller that sees opened.txt sees all of
    // it. The temporary stream closes at the end of this statement; Linux refuses to execute a
    // file still open for writing.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out_.string()
                           << ".tmp' && mv '" << out_.string() << ".tmp' '" << out_.string() << "'\n";
    fs::permissions(script_, fs::perms::owner_all);
    Platform::SetUrlOpener(script_.string());
  }
  ~RecordingOpener() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // "<argc>\n<argv[1]>", or nullopt when the opener did not run within `wait`.
  std::optional<std::string> Recorded(std::chrono::milliseconds wait) const {
    // Polls every 10 ms and returns as soon as the file appears, so a long `wait` costs time only
    // when the opener does not run.
    for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
      if (fs::exists(out_)) {
        std::stringstream s;
        s << std::ifstream(out_).rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }
  fs::path Dir() const { return dir_; }

 private:
  fs::path dir_, script_, out_;
};

TEST_F(PlatformTest, OpenUrlRefusesAnythingButWebAddresses) {
  RecordingOpener opener;
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(document.cookie)",
      "-https://example.com",
      "--help",
      "",
      "http://",
      "https:///etc/passwd",
      "ftp://example.com/",
      "mailto:someone@example.com",
      " https://example.com",
      "https://exa mple.com",
      "https://example.com/\n--new-window",
      "httpsx://example.com",
      "data:text/html,<script>alert(1)</script>",
  };
  for (const char* url : refused) {
    EXPECT_FALSE(Platform::IsOpenableUrl(url)) << url;
    EXPECT_FALSE(Platform::OpenUrl(url)) << url;
  }
  // One wait after the loop covers every URL above, since any of them would have left the same
  // file.
  EXPECT_FALSE(opener.Recorded(200ms)) << "the opener ran for a refused URL";
}

TEST_F(PlatformTest, OpenUrlPassesTheUrlAsOneArgumentWithoutAShell) {
  RecordingOpener opener;
  // Lies in the opener's directory, so it would be removed with it. The URL uses ${IFS} as the
  // separator because a literal space would get it refused before reaching the opener.
  fs::path marker = opener.Dir() / "pwned";
  // Shell syntax inside the URL must reach the opener untouched and never run.
  std::string url = "https://example.com/p?a=1&b=$(touch${IFS}" + marker.string() + ");c='x'|`id`";
  ASSERT_TRUE(Platform::IsOpenableUrl(url));
  ASSERT_TRUE(Platform::OpenUrl(url));
  auto recorded = opener.Recorded(10s);
  ASSERT_TRUE(recorded);
  // The leading 1 is the script's argument count; a URL split into words would give a higher one.
  EXPECT_EQ(*recorded, "1\n" + url);
  EXPECT_FALSE(fs::exists(marker));

  EXPECT_TRUE(Platform::IsOpenableUrl("HTTP://Example.com"));
}

TEST_F(PlatformTest, OpenUrlFailsWhenTheOpenerCannotStart) {
  // The URL is acceptable, so the false result has to come from the failed start of the program.
  Platform::SetUrlOpener("/nonexistent/xdg-open");
  EXPECT_FALSE(Platform::OpenUrl("https://example.com"));
}

}  // namespace
}  // namespace engine
