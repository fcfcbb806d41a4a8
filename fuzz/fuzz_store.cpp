// The player's key-value store reading back what is on disk. The first byte picks the case:
// - even: rows of any type code and any SQLite storage class, written into a store file with the
//   store's own table, then opened; every value read back and written again survives a reopen;
// - odd: the rest of the input is the whole store file (damaged, truncated, not SQLite at all); opening
//   it never fails the game, and a value written afterwards is there after a reopen.
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/kv_store.hpp"
#include "fuzz_support.hpp"

namespace {

struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Bytes(size_t n) {
    n = std::min(n, size - at);
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
};

struct Row {
  std::string key;
  int type;
};

// Writes the rows straight into a new store file and returns their keys with their type codes.
std::vector<Row> WriteRows(const std::filesystem::path& file, Cursor& in) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_exec(db,
               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                     nullptr);
  while (in.More() && rows.size() < 32) {
    std::string key = in.Bytes(in.Byte() % 16);
    const int type = static_cast<int8_t>(in.Byte());
    const uint8_t storage = in.Byte() % 5;
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, type);
    switch (storage) {
      case 0: {
        int64_t v = 0;
        std::string b = in.Bytes(8);
        std::memcpy(&v, b.data(), b.size());
        sqlite3_bind_int64(insert, 3, v);
        break;
      }
      case 1: {
        double v = 0;
        std::string b = in.Bytes(8);
        std::memcpy(&v, b.data(), b.size());
        sqlite3_bind_double(insert, 3, v);
        break;
      }
      case 2: {
        std::string v = in.Bytes(in.Byte());
        sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        std::string v = in.Bytes(in.Byte());
        sqlite3_bind_blob(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
    }
    if (sqlite3_step(insert) == SQLITE_DONE) {
      std::erase_if(rows, [&](const Row& r) { return r.key == key; });  // the later row replaced it
      rows.push_back({std::move(key), type});
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return rows;
}

bool Same(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ResourceRoot root;  // a private folder; the store files live under it
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::filesystem::path folder = root.dir() / "store";
  const std::filesystem::path file = folder / "prefs.db";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);

  Cursor in{data + 1, size - 1};
  if (data[0] % 2 == 1) {
    root.Write("store/prefs.db", in.Bytes(in.size));
    engine::KeyValueStore store;
    fuzz::Require(store.Open(file), "a damaged store is moved aside and a fresh one opens");
    const int before = store.GetInt("num_Level_Id", 0);
    store.SetInt("num_Level_Id", before + 1);
    store.Close();
    engine::KeyValueStore again;
    fuzz::Require(again.Open(file) && again.GetInt("num_Level_Id", 0) == before + 1, "progress is kept");
    return 0;
  }

  const std::vector<Row> rows = WriteRows(file, in);
  std::vector<std::string> strings(rows.size());
  std::vector<int> ints(rows.size());
  std::vector<float> floats(rows.size());
  {
    engine::KeyValueStore store;
    if (!store.Open(file)) return 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string& key = rows[i].key;
      ints[i] = store.GetInt(key, -7);
      floats[i] = store.GetFloat(key, -7.f);
      strings[i] = store.GetString(key, "-7");
      // What was read is written again (the game does this with every value it keeps).
      if (!store.HasKey(key)) continue;
      if (rows[i].type == 1) store.SetInt(key, ints[i]);
      if (rows[i].type == 2) store.SetFloat(key, floats[i]);
      if (rows[i].type == 3) store.SetString(key, strings[i]);
    }
  }
  engine::KeyValueStore again;
  fuzz::Require(again.Open(file), "the store opens again");
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& key = rows[i].key;
    fuzz::Require(again.GetInt(key, -7) == ints[i], "an int survives a reopen");
    fuzz::Require(Same(again.GetFloat(key, -7.f), floats[i]), "a float survives a reopen");
    fuzz::Require(again.GetString(key, "-7") == strings[i], "a string survives a reopen");
  }
  return 0;
}
