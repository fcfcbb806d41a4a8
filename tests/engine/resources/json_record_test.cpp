/*
 * Reads JSON documents into plain structs, writes them back, and checks what is logged when a
 * value does not fit. Each struct names its members once, through a macro or a hand-made table,
 * and that one list serves both directions. A text first goes through ParseJson, which takes or
 * refuses it whole; FromJson then fills the record member by member and returns false if anything
 * was reported. The log history is shared state, so the fixture clears it before each test and the
 * table loops clear it again for each row.
 */
#include "engine/resources/json_record.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/resources/json_source.hpp"
#include "engine/resources/temp_root.hpp"

using engine::LogType;
using nlohmann::json;

namespace {

// Kept in JSON as its underlying number, not as a name: 2 reads as Golden, and Plain is written as
// 0.
enum class Kind { Plain = 0, Golden = 2 };

// The defaults are not zero, so a member that kept its default can be told from one that was
// merely zeroed: reading {} must give {1, "a"}.
struct Inner {
  int x = 1;
  std::string label = "a";
  JSON_FIELDS(Inner, x, label)
  bool operator==(const Inner&) const = default;
};

// Holds one member for each kind of value the reader handles. The defaulted == compares all of
// them, so a member added here but not to the field list below makes the round trip fail once a
// test gives it another value.
struct Record {
  int id = 7;
  float speed = 1.5f;
  bool on = false;
  std::string name = "def";
  // The narrow type brings a range check with it: 300 is refused and 3 stays, where a plain cast
  // would wrap it to 44.
  uint8_t level = 3;
  Kind kind = Kind::Plain;
  std::vector<int> cells;
  std::map<std::string, int> counts;
  // JSON object keys are texts, so the number has to be parsed on reading ("12" becomes 12) and
  // printed on writing (4 becomes "4").
  std::map<int, std::string> byId;
  // Has three cases in JSON: a missing key leaves it as it is, null empties it, and an object
  // fills it.
  std::optional<Inner> extra;
  Inner inner;
  std::vector<Inner> list;
  engine::Color tint = engine::Color::White();
  engine::Vec2 at;
  json raw;
  // The member names double as the JSON keys and are matched with their case, so "ID" does not
  // reach id.
  JSON_FIELDS(Record, id, speed, on, name, level, kind, cells, counts, byId, extra, inner, list, tint, at,
              raw)
  bool operator==(const Record&) const = default;
};

// A key that is no valid member name goes through the table form.
struct Named {
  std::string className;
  int count = 0;
  // Pairs each key with a member pointer. Only the key given here counts: "className" in a
  // document is an unknown key, although the member has that name.
  static auto JsonFields() {
    return std::make_tuple(engine::MakeJsonField("class", &Named::className),
                           engine::MakeJsonField("Count", &Named::count));
  }
};

class JsonRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the expected warnings off the console; they still reach the history, which is what the
    // tests examine.
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
  }
  void TearDown() override { engine::Log::SetConsoleLevel(LogType::Information); }
};

// One row of the table test: the text is read into a fresh Record, and ok is the result FromJson
// must return.
struct Case {
  const char* name;
  const char* text;
  bool ok;
  const char* warning;  // part of the one warning expected, or null for none
  std::function<void(const Record&)> check;
};

TEST_F(JsonRecordTest, ReadsByExactNameKeepingDefaultsForWhatDoesNotFit) {
  // In these rows a false result goes with exactly one warning and a true result with an empty
  // history; the loop below checks both.
  const Case cases[] = {
      {"missing keys keep defaults, unknown ones are ignored", R"({"ID": 1, "other": [1]})", true, nullptr,
       [](const Record& r) { EXPECT_EQ(r, Record{}); }},
      {"every kind read", R"({"id": 5, "speed": 2.25, "on": true, "name": "成语", "level": 200, "kind": 2,
         "cells": [4, 5], "counts": {"a": 1}, "byId": {"12": "x"}, "extra": {"x": 9},
         "inner": {"label": "b"}, "list": [{"x": 2}, {}], "tint": "#FF000080", "at": [3, -4],
         "raw": {"any": [1, "two"]}})",
       true, nullptr,
       [](const Record& r) {
         EXPECT_EQ(r.id, 5);
         EXPECT_FLOAT_EQ(r.speed, 2.25f);
         EXPECT_TRUE(r.on);
         EXPECT_EQ(r.name, "成语");
         EXPECT_EQ(r.level, 200);
         EXPECT_EQ(r.kind, Kind::Golden);
         EXPECT_EQ(r.cells, (std::vector<int>{4, 5}));
         EXPECT_EQ(r.counts.at("a"), 1);
         EXPECT_EQ(r.byId.at(12), "x");
         // The document gives only x, so the newly filled optional starts from the defaults of
         // Inner and label stays "a".
         EXPECT_EQ(r.extra, (Inner{9, "a"}));
         EXPECT_EQ(r.inner, (Inner{1, "b"}));
         EXPECT_EQ(r.list, (std::vector<Inner>{{2, "a"}, {1, "a"}}));
         EXPECT_FLOAT_EQ(r.tint.r, 1.f);
         // The fourth pair of hex digits is alpha: 80 is 128, so the value is 128 / 255, about
         // 0.502.
         EXPECT_NEAR(r.tint.a, 128 / 255.f, 1e-6);
         EXPECT_EQ(r.at, (engine::Vec2{3, -4}));
         EXPECT_EQ(r.raw["any"][1], "two");
       }},
      {"a whole number written as a float is that number", R"({"id": 3.0})", true, nullptr,
       [](const Record& r) { EXPECT_EQ(r.id, 3); }},
      {"wrong type keeps the default, the rest is read", R"({"id": "seven", "name": "n"})", false,
       "'id' should be a whole number",
       [](const Record& r) {
         EXPECT_EQ(r.id, 7);
         EXPECT_EQ(r.name, "n");
       }},
      {"a fraction is no integer", R"({"id": 2.5})", false, "'id' should be a whole number",
       [](const Record& r) { EXPECT_EQ(r.id, 7); }},
      {"out of range for the member", R"({"level": 300})", false,
       "'level' should be a whole number from 0 to 255", [](const Record& r) { EXPECT_EQ(r.level, 3); }},
      {"a bool is no number", R"({"speed": true})", false, "'speed' should be a number",
       [](const Record& r) { EXPECT_FLOAT_EQ(r.speed, 1.5f); }},
      {"nested field of the wrong type", R"({"inner": {"x": "no", "label": "c"}})", false,
       "'inner.x' should be a whole number",
       [](const Record& r) {
         // Only the bad member falls back: x stays 1, while label is still read from the same
         // object.
         EXPECT_EQ(r.inner, (Inner{1, "c"}));
       }},
      {"nested record that is no object", R"({"inner": 5})", false, "'inner' should be an object",
       [](const Record& r) { EXPECT_EQ(r.inner, Inner{}); }},
      {"a bad element is left out", R"({"cells": [1, "b", 3]})", false, "'cells[1]' should be a whole number",
       [](const Record& r) {
         // The elements after a dropped one move up. The index in the warning is the place in the
         // document: cells[1] is the "b", although 3 ends up at index 1.
         EXPECT_EQ(r.cells, (std::vector<int>{1, 3}));
       }},
      {"an element of a record list", R"({"list": [{"x": 1}, {"x": []}]})", false,
       "'list[1].x' should be a whole number",
       [](const Record& r) {
         // A record with a bad member stays in the list, unlike a bad number in cells. The second
         // element keeps x at its default 1 and so equals the first.
         EXPECT_EQ(r.list, (std::vector<Inner>{{1, "a"}, {1, "a"}}));
       }},
      {"a map key that is no number", R"({"byId": {"7": "a", "seven": "b"}})", false, "'byId.seven'",
       [](const Record& r) {
         EXPECT_EQ(r.byId, (std::map<int, std::string>{{7, "a"}}));
       }},
      {"an array where an array is not expected", R"({"counts": [1]})", false, "'counts' should be an object",
       [](const Record& r) { EXPECT_TRUE(r.counts.empty()); }},
      {"null clears an optional", R"({"extra": null})", true, nullptr,
       [](const Record& r) { EXPECT_FALSE(r.extra); }},
      {"a colour that is no colour", R"({"tint": "#GG0000"})", false, "'tint' should be a colour",
       [](const Record& r) { EXPECT_EQ(r.tint, engine::Color::White()); }},
      {"a point with one number", R"({"at": [1]})", false, "'at' should be a point",
       [](const Record& r) { EXPECT_EQ(r.at, engine::Vec2{}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearHistory();
    Record r;
    // Rows with a null start with a filled optional; otherwise the check that null clears it would
    // pass on a member that was empty all along.
    if (std::string_view(c.text).find("null") != std::string_view::npos) r.extra = Inner{0, "present"};
    auto j = engine::ParseJson(c.text, "Data/test");
    // Has to be an ASSERT, since the next line dereferences j.
    ASSERT_TRUE(j);
    EXPECT_EQ(engine::FromJson(*j, r, "Data/test"), c.ok);
    c.check(r);
    auto history = engine::Log::History();
    if (c.warning) {
      // Stops the test if the count is off, because the lines below index history[0].
      ASSERT_EQ(history.size(), 1u);
      EXPECT_EQ(history[0].type, LogType::Warning);
      EXPECT_NE(history[0].text.find("Data/test: "), std::string::npos) << history[0].text;
      EXPECT_NE(history[0].text.find(c.warning), std::string::npos) << history[0].text;
    } else {
      // The streamed part is evaluated only when the expectation fails, so history[0] is not
      // touched while the history is empty.
      EXPECT_TRUE(history.empty()) << history[0].text;
    }
  }
}

TEST_F(JsonRecordTest, WritesEveryFieldByExactNameAndReadsItBack) {
  Record r;
  r.id = 11;
  r.speed = 0.3f;
  r.cells = {1, 2};
  r.counts = {{"k", 3}};
  r.byId = {{4, "four"}};
  r.list = {{5, "five"}};
  r.tint = engine::Color::Hex("#B22222");
  r.at = {1.5f, 2};
  r.raw = json::array({1, 2});
  json j = engine::ToJson(r);
  EXPECT_FALSE(j.contains("extra"));  // an empty optional is left out
  // The float is written in its short form. Widened to double first, 0.3f would come out as
  // 0.30000001192092896.
  EXPECT_EQ(j["speed"].dump(), "0.3");
  // An opaque colour is written without the alpha pair.
  EXPECT_EQ(j["tint"], "#B22222");
  EXPECT_EQ(j["byId"]["4"], "four");
  EXPECT_EQ(j["kind"], 0);
  Record back;
  // The missing "extra" leaves the optional of the fresh record empty, which is what makes the two
  // records equal.
  EXPECT_TRUE(engine::FromJson(j, back, "round trip"));
  EXPECT_EQ(back, r);

  Named named{"KorvexGames.ad.AdManager", 2};
  json nj = engine::ToJson(named);
  EXPECT_EQ(nj, json::parse(R"({"class": "KorvexGames.ad.AdManager", "Count": 2})"));
  Named read;
  EXPECT_TRUE(engine::FromJsonText(R"({"class": "X", "Count": 4, "className": "ignored"})", read, "t"));
  EXPECT_EQ(read.className, "X");
  EXPECT_EQ(read.count, 4);
}

TEST_F(JsonRecordTest, BadDocumentsAreReportedWithTheirSource) {
  // Syntax errors: nothing read, one error naming the source.
  Record r;
  // The doubled comma makes the whole text invalid, so even the well-formed id before it must not
  // reach r.
  EXPECT_FALSE(engine::FromJsonText(R"({"id": 1,,})", r, "Data/Level/Level_3"));
  EXPECT_EQ(r, Record{});
  EXPECT_EQ(test::CountLogs(LogType::Error, "Data/Level/Level_3: not valid JSON"), 1);
  EXPECT_FALSE(engine::ParseJson("", "empty"));
  // Comments are allowed in hand-edited files.
  EXPECT_TRUE(engine::ParseJson("// a note\n{\"id\": /* seven */ 7}", "commented"));
  // A document of the wrong kind.
  engine::Log::ClearHistory();
  // The fault lies at the top level, where there is no member path to quote, so the message speaks
  // of the document.
  EXPECT_FALSE(engine::FromJson(json::array({1}), r, "list.json"));
  EXPECT_TRUE(engine::Log::HistoryContains("list.json: the document should be an object"));
  // Without a source of its own a read names the innermost scope.
  engine::Log::ClearHistory();
  {
    // Supplies the name for reads that pass no source, as long as it lives; the read therefore has
    // to happen inside this block.
    engine::ScopedJsonSource outer("UI/Main: Main/Start (Image)");
    EXPECT_FALSE(engine::FromJson(json::parse(R"({"on": 1})"), r));
  }
  EXPECT_TRUE(engine::Log::HistoryContains("UI/Main: Main/Start (Image): 'on' should be true or false"));
}

// Texts nested too deep or too long are refused whole, with the source and the reason, before anything
// is built from them; brackets inside texts and comments do not count.
TEST_F(JsonRecordTest, DeepOrHugeTextsAreRefusedWithTheirSource) {
  // The texts are built from the engine's limits, but the expected messages spell out 128 and
  // 33554433. Whoever changes a limit has to change those too.
  const size_t depth = engine::kMaxJsonDepth;
  // nested(3, true) gives [[[]]], and nested(3, false) gives [[[ with nothing closed.
  auto nested = [](size_t levels, bool closed) {
    return std::string(levels, '[') + (closed ? std::string(levels, ']') : "");
  };
  std::string objects;
  // The <= makes this run depth + 1 times, so the objects are one level deeper than allowed.
  for (size_t i = 0; i <= depth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(depth + 1, '}');
  // Parsing 32 MB takes long in a sanitizer build: the size is checked on a text one byte too long, which
  // is refused before it is parsed, and a long text well within the limit is read.
  std::string huge = "\"" + std::string(engine::kMaxJsonBytes - 1, 'x') + "\"";
  // Hides the Case of the enclosing namespace. The text is an owned string here because the rows
  // are built at run time.
  struct Case {
    const char* name;
    std::string text;
    const char* refusal;  // null: read
  } cases[] = {
      {"as deep as allowed", nested(depth, true), nullptr},
      {"one level deeper", nested(depth + 1, true), "nested deeper than 128 levels"},
      {"objects one level deeper", objects, "nested deeper than 128 levels"},
      {"100,000 levels", nested(100000, true), "nested deeper than 128 levels"},
      {"100,000 levels never closed", nested(100000, false), "nested deeper than 128 levels"},
      {"brackets in a text", "[\"" + std::string(1000, '[') + "\"]", nullptr},
      {"brackets in a comment", "/* " + std::string(1000, '[') + " */ [1]", nullptr},
      {"a long text", "\"" + std::string(1 << 20, 'x') + "\"", nullptr},
      {"one byte longer than allowed", huge, "too large: 33554433 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearHistory();
    auto j = engine::ParseJson(c.text, "Data/Level/Level_9");
    EXPECT_EQ(j.has_value(), c.refusal == nullptr);
    if (c.refusal) {
      // The count must be exactly one: a refusal is a single error, not one for each level or
      // bracket.
      EXPECT_EQ(test::CountLogs(LogType::Error, std::string("Data/Level/Level_9: not read: ") + c.refusal),
                1);
    } else {
      EXPECT_TRUE(engine::Log::History().empty()) << engine::Log::History()[0].text;
    }
  }
}

// A wrong-typed value is shown by its first 40 characters, however deep or long it is.
TEST_F(JsonRecordTest, AWrongTypedValueIsShownByItsStartOnly) {
  auto deep = [] {
    json value = json::array();
    json* at = &value;
    // Walking down with a pointer builds the depth in a loop, so it uses no stack however many
    // levels there are.
    for (int i = 0; i < 100000; ++i) at = &(*at)[0];  // null becomes [null], one level further down
    return value;
  };
  // Twenty characters of three bytes each in UTF-8, 60 bytes in all, so a cut by bytes can fall
  // inside a character.
  const std::string cjk = "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸";
  struct Case {
    const char* name;
    std::function<json()> value;  // built in place: a copy of 100,000 levels would itself recurse
    // The type, then at most 40 bytes of the value: 37 of its text and three dots when it is cut.
    // The quote and "a" take 2 bytes and eleven of the Chinese characters 33, which makes 35; a
    // twelfth would reach 38, so the cut comes before it.
    std::string shown;
  } cases[] = {
      {"100,000 levels", deep, "array " + std::string(37, '[') + "..."},
      {"a long text", [] { return json(std::string(5000, 'y')); },
       "string \"" + std::string(36, 'y') + "..."},
      {"a character is never cut", [&] { return json("a" + cjk); }, "string \"a" + cjk.substr(0, 33) + "..."},
      {"a short object whole", [] { return json::parse(R"({"k": [1, 2], "m": "n"})"); },
       R"(object {"k":[1,2],"m":"n"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearHistory();
    Record r;
    json doc = json::object();
    // The temporary is moved into the document, which keeps the deep value from being copied.
    doc["id"] = c.value();
    EXPECT_FALSE(engine::FromJson(doc, r, "GameConfig"));
    ASSERT_EQ(engine::Log::History().size(), 1u);
    // Compares the complete message, so any change to its wording has to be made here as well.
    EXPECT_EQ(engine::Log::History()[0].text,
              "GameConfig: 'id' should be a whole number but is " + c.shown + "; it keeps its default");
  }
}

}  // namespace
