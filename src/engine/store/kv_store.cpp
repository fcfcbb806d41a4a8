/*
 * Keeps typed key-value pairs in memory and mirrors them to a SQLite table. Open loads the whole
 * table into values_, so getters read only memory. Setters and deletes change values_ at once and
 * note the key in dirty_ or raise deleteAllPending_; Commit later writes those notes in one
 * transaction and clears them only on success. Without an open database the store still works, but
 * nothing outlives the process. Commit also watches the length of the write-ahead log and moves it
 * into the file when it grows or when writing fails.
 */
#include "engine/store/kv_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 100;  // another process holding the file must not stall a frame for long

// Not owned: whoever sets it keeps the store alive. Null selects the built-in store.
KeyValueStore* g_default = nullptr;

// Takes the variant's index, which is one less than the matching ValueType number: index 1 is a
// float, stored as type 2.
const char* TypeName(size_t variantIndex) {
  switch (variantIndex) {
    case 0:
      return "an int";
    case 1:
      return "a float";
    default:
      return "a string";
  }
}

const char* StorageName(int sqliteType) {
  switch (sqliteType) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

// Errors that mean the file itself is unusable as a store (as opposed to unreachable or busy).
bool MeansUnreadable(int code) {
  // Extended codes carry the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  // SQLITE_ERROR counts too, because an existing kv table with other columns makes preparing the
  // statements fail with it.
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_SCHEMA;
}

// With a handle the text is that connection's latest error, so call this before closing it or
// running anything else on it.
std::string Describe(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " [" + std::to_string(code) + "]";
}

// Moves a damaged store file (and its write-ahead log) out of the way so that a fresh one can start,
// keeping it for inspection. Returns false, with the reason, if the file could not be moved.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& moved, std::string& failure) {
  namespace fs = std::filesystem;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  std::error_code ec;
  // Counts up until the name is free: if "a.db.corrupt-1000" exists, "a.db.corrupt-1001" is tried,
  // so an earlier copy is not overwritten.
  do {
    moved = fs::path(file.string() + ".corrupt-" + std::to_string(ms++));
  } while (fs::exists(moved, ec));
  fs::rename(file, moved, ec);
  if (ec) {
    failure = ec.message();
    return false;
  }
  // SQLite finds a log by the name of its database. Renaming both alike keeps the pair readable
  // together, and keeps the old log from lying beside the fresh file. A failure here is ignored,
  // since the main file has already moved.
  fs::path wal(file.string() + "-wal");
  if (fs::exists(wal, ec)) fs::rename(wal, fs::path(moved.string() + "-wal"), ec);
  fs::remove(fs::path(file.string() + "-shm"), ec);
  return true;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
  Close();
  if (g_default == this) g_default = nullptr;
}

// The built-in store is created on first use and is not opened here, so it holds values in memory
// only until someone calls Open on it.
KeyValueStore& KeyValueStore::Default() {
  if (g_default) return *g_default;
  static KeyValueStore builtIn;
  return builtIn;
}

void KeyValueStore::SetDefault(KeyValueStore* store) {
  g_default = store;
}

// Switches the store to another file. Close comes first so that pending changes still reach the
// old file before the values are dropped. On false the store is empty but usable in memory.
bool KeyValueStore::Open(const std::filesystem::path& file) {
  Close();
  values_.clear();
  dirty_.clear();
  deleteAllPending_ = false;
  failedCommits_ = 0;
  savingFails_ = false;
  sinceCheckpoint_ = 0;
  walPages_ = 0;
  checkpointPages_ = kCheckpointPages;
  file_ = file;

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Errorf("KeyValueStore: cannot create the folder of {} ({}); values are kept in memory only",
                file.string(), ec.message());
    return false;
  }

  std::string failure;
  OpenResult result = TryOpen(failure);
  if (result == OpenResult::Unreadable) {
    std::filesystem::path moved;
    std::string moveFailure;
    if (!MoveAside(file, moved, moveFailure)) {
      Log::Errorf(
          "KeyValueStore: {} is damaged or not a store ({}) and cannot be moved aside ({}); values "
          "are kept in memory only",
          file.string(), failure, moveFailure);
      return false;
    }
    Log::Errorf("KeyValueStore: {} is damaged or not a store ({}); moved it to {} and started a fresh store",
                file.string(), failure, moved.string());
    // A load that broke off halfway may have left some rows in values_; the fresh store must not
    // inherit them.
    values_.clear();
    result = TryOpen(failure);
  }
  if (result != OpenResult::Ok) {
    Log::Errorf("KeyValueStore: cannot open {} ({}); values are kept in memory only", file.string(), failure);
    values_.clear();
    return false;
  }
  // The file takes over what the log holds (a new store's tables, a log left by a crash), so that later
  // checkpoints rewrite pages the file already has.
  Checkpoint(/*truncate=*/false);
  return true;
}

// Leaves db_ open and all statements prepared on Ok; every other result leaves the database
// closed, so Open may move the file or try again.
KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& failure) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The message and the kind of error are taken before CloseDatabase, which destroys the handle
  // they come from.
  auto fail = [&](int code) {
    failure = Describe(db_, code);
    bool unreadable = MeansUnreadable(code);
    CloseDatabase();
    return unreadable ? OpenResult::Unreadable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  std::string mode;
  rc = sqlite3_exec(
      db_, "PRAGMA journal_mode=WAL",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &mode, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal")
    Log::Warningf("KeyValueStore: {} runs in journal mode '{}' instead of WAL", file_.string(), mode);

  // quick_check(1) stops at the first problem and returns it as a row, or "ok". Damage found this
  // way arrives as text while rc is still SQLITE_OK, hence the separate test below.
  std::string check;
  rc = sqlite3_exec(
      db_,
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
      "WITHOUT ROWID;"
      "PRAGMA quick_check(1)",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    CloseDatabase();
    failure = "integrity check: " + check;
    return OpenResult::Unreadable;
  }

  // Prepared only after the table exists, since preparing resolves its name and columns.
  // CloseDatabase must finalize each statement listed here.
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  rc = LoadAll();
  if (rc != SQLITE_OK) return fail(rc);
  // Counts the write-ahead log's pages after every commit; this replaces SQLite's own checkpoint at
  // 1000 pages (4 MB, more than a small disk holds), Commit checkpoints instead.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        // The number is the log's whole length after the commit, not what this commit added. The
        // hook holds a raw pointer to the store, so the object must stay at its address while the
        // database is open.
        static_cast<KeyValueStore*>(self)->walPages_ = pages;
        return SQLITE_OK;
      },
      this);
  return OpenResult::Ok;
}

// Copies each row whose type number and storage agree into values_. A mismatched row is skipped
// with a warning but stays in the file until its key is set again or everything is deleted.
int KeyValueStore::LoadAll() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    // The byte count is asked for after the text, as the text call may convert the value; passing
    // it along keeps zero bytes inside a key.
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    int type = sqlite3_column_int(select, 1);
    int storage = sqlite3_column_type(select, 2);
    bool ok = false;
    if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select, 2);
      // SQLite integers have 64 bits: a stored 3000000000 does not fit an int and is skipped
      // rather than cut.
      if (v >= INT_MIN && v <= INT_MAX) {
        values_.insert_or_assign(std::move(key), Value(std::in_place_index<0>, static_cast<int>(v)));
        ok = true;
      }
    } else if (type == static_cast<int>(ValueType::Float) &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
      // SQLite has no NaN: it stores one as NULL, so a NULL float reads back as NaN.
      float v = storage == SQLITE_NULL ? std::nanf("") : static_cast<float>(sqlite3_column_double(select, 2));
      values_.insert_or_assign(std::move(key), Value(std::in_place_index<1>, v));
      ok = true;
    } else if (type == static_cast<int>(ValueType::String) &&
               (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
      const void* data = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(select, 2))
                                                : sqlite3_column_blob(select, 2);
      size_t size = static_cast<size_t>(sqlite3_column_bytes(select, 2));
      // SQLite returns a null pointer for an empty blob, which becomes an empty string.
      std::string v = data ? std::string(static_cast<const char*>(data), size) : std::string();
      values_.insert_or_assign(std::move(key), Value(std::in_place_index<2>, std::move(v)));
      ok = true;
    }
    if (!ok) {
      Log::Warningf("KeyValueStore: key '{}' in {} has type {} but holds {}; it is skipped", key,
                    file_.string(), type, StorageName(storage));
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes what is pending, then drops whatever could not be written. values_ stays, so reads still
// work afterwards.
void KeyValueStore::Close() {
  if (db_) {
    Commit();
    if (HasPendingChanges()) {
      Log::Errorf("KeyValueStore: {} is closing with {} change(s) that could not be written; they are lost",
                  file_.string(), dirty_.size() + (deleteAllPending_ ? 1 : 0));
    }
  }
  CloseDatabase();
  dirty_.clear();
  deleteAllPending_ = false;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Finalizing
// null does nothing, so this also suits a half-finished TryOpen or a second call.
void KeyValueStore::CloseDatabase() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Types are not converted: an int read as a float counts as a mismatch and the caller gets its
// default. The returned pointer is good only until that key is deleted or the map cleared.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key, ValueType wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  size_t wantedIndex = static_cast<size_t>(wanted) - 1;
  if (it->second.index() != wantedIndex) {
    Log::Warningf("KeyValueStore: key '{}' holds {} but was read as {}; returning the default", key,
                  TypeName(it->second.index()), TypeName(wantedIndex));
    return nullptr;
  }
  return &it->second;
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key, ValueType::Int);
  return v ? std::get<int>(*v) : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key, ValueType::Float);
  return v ? std::get<float>(*v) : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string def) const {
  const Value* v = Find(key, ValueType::String);
  return v ? std::get<std::string>(*v) : def;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<KeyValueStore::ValueType> KeyValueStore::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<ValueType>(it->second.index() + 1);
}

// Replaces value and type together, so a key may change from int to string. Only the key is noted
// as dirty: three sets before a commit cost one write, of the last value.
void KeyValueStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Put(key, Value(std::in_place_index<0>, value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  Put(key, Value(std::in_place_index<1>, value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::in_place_index<2>, std::string(value)));
}

// The key stays in dirty_ while missing from values_; WriteChanges reads that combination as a
// delete.
void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

// Earlier notes are dropped because emptying the table covers them. Keys set afterwards are noted
// anew and written after the delete.
void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  deleteAllPending_ = true;
}

// Writes all pending changes, or keeps them all for the next call. The listener hears of the first
// failure in a row and of the recovery, not of each attempt.
void KeyValueStore::Commit() {
  if (!HasPendingChanges()) return;
  if (!db_) {  // memory only: the failure to open was logged, there is nowhere to write
    dirty_.clear();
    deleteAllPending_ = false;
    return;
  }
  std::string failure;
  bool written = WriteChanges(failure);
  // Usually the write-ahead log has filled the disk: writing it back into the file frees its space. While
  // saving keeps failing that is tried again on a schedule, not at every frame.
  if (!written && (!savingFails_ || ++sinceCheckpoint_ >= kCheckpointRetryInterval)) {
    sinceCheckpoint_ = 0;
    // The disk holds less than the log grew to: from now on checkpoint at half that size, so that the
    // file always finds room for the pages it takes over from the log.
    checkpointPages_ = std::max(2, std::min(checkpointPages_, walPages_ / 2));
    Checkpoint(/*truncate=*/true);
    written = WriteChanges(failure);
  }
  if (!written) {
    ++failedCommits_;
    if (failedCommits_ == 1 || failedCommits_ % 100 == 0) {
      Log::Errorf(
          "KeyValueStore: commit to {} failed ({}, {} in a row); {} change(s) are kept for the next commit",
          file_.string(), failure, failedCommits_, PendingChanges());
    }
    if (!savingFails_) {
      savingFails_ = true;
      if (listener_) listener_->OnSavingFailed(failure);
    }
    return;
  }
  if (failedCommits_ > 0) {
    Log::Infof("KeyValueStore: commit to {} succeeded after {} failed attempt(s)", file_.string(),
               failedCommits_);
  }
  failedCommits_ = 0;
  dirty_.clear();
  deleteAllPending_ = false;
  // If this checkpoint fails the commit still stands; walPages_ keeps its value, so a later commit
  // tries again.
  if (walPages_ >= checkpointPages_) Checkpoint(/*truncate=*/false);
  if (savingFails_) {
    savingFails_ = false;
    if (listener_) listener_->OnSavingResumed();
  }
}

// Needs an open db_. Zeroing the count keeps Commit from checkpointing again right away; the hook
// puts in the real length after the next commit.
bool KeyValueStore::Checkpoint(bool truncate) {
  // PASSIVE lets the next commit write the log again from its start, in the space it already has;
  // TRUNCATE leaves it empty, giving that space back to the disk.
  int rc = sqlite3_wal_checkpoint_v2(
      db_, nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_OK) walPages_ = 0;
  return rc == SQLITE_OK;
}

// Applies the pending changes in one transaction, all or nothing. It leaves values_, dirty_ and
// deleteAllPending_ untouched, so Commit can simply call it again after a failure.
bool KeyValueStore::WriteChanges(std::string& failure) {
  auto run = [&](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    failure = Describe(db_, rc);
    return false;
  };
  auto abandon = [&] {
    // After some errors, such as a full disk, SQLite may have rolled back by itself; autocommit is
    // then on again and a ROLLBACK would itself fail.
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };

  // BEGIN IMMEDIATE takes the write lock now, so a busy file shows up here, with nothing to undo
  // yet.
  if (!run(begin_)) return false;
  // Must run before the loop, or it would wipe the keys set after DeleteAll.
  if (deleteAllPending_ && !run(deleteAll_)) return abandon();
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? delete_ : upsert_;
    // SQLITE_STATIC means SQLite does not copy the bytes. That holds because the strings live in
    // dirty_ and values_, which do not change before the statement has run.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& v = it->second;
      sqlite3_bind_int(stmt, 2, static_cast<int>(v.index()) + 1);
      if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) {
          sqlite3_bind_null(stmt, 3);
        } else {
          // Widening a float to a double is exact, so LoadAll gets the same float back.
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        }
      } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (!run(stmt)) return abandon();
  }
  if (!run(commit_)) return abandon();
  return true;
}

}  // namespace engine
