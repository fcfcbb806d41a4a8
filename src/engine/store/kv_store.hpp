#pragma once
// The player's key-value store: ints, floats and strings under string keys, kept in one SQLite file (WAL,
// synchronous=NORMAL). Opening reads the whole table into memory and every read is served from there.
// A write changes memory at once and marks its key dirty; Commit(), which the frame loop calls at the end
// of every frame, writes all the changes of the frame in one transaction. A crash of the game therefore
// loses at most the frame being committed, and the file always holds the writes of a whole number of
// frames. A commit that fails keeps its changes for the next one.
//
// A nearly full disk: the write-ahead log is written back into the file (checkpointed, and then written
// again from its start) whenever it passes a megabyte (less once a full disk showed how small it is); when
// a commit fails it is checkpointed and truncated at once, freeing its space, and the commit tried again; a
// full write-ahead log is what usually fills a small disk. While commits still fail the changes stay in
// memory, merged by key (one pending value per key however many frames pass), every commit tries them again
// (checkpointing first every kCheckpointRetryInterval commits), and the listener hears once that saving
// stopped and once that it works again, when everything pending has been written.
//
// Bad data never stops the game: a file that is not a store (or a damaged one) is moved aside as
// "<file>.corrupt-<unix ms>" and a fresh store starts; a row that cannot be read as its type is skipped
// with a warning; a read with the wrong type returns the default with a warning.
//
// Thread-safety: none. A store belongs to the main thread (the frame loop's thread) and must only be used
// there; work done on other threads hands its results to the main thread before touching the store.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // The type code written in the file's type column.
  enum class ValueType : int { Int = 1, Float = 2, String = 3 };

  // Told, on the main thread from inside Commit, when the changes can no longer be written and when
  // everything pending has been written again.
  class SaveListener {
   public:
    virtual void OnSavingFailed(const std::string& reason) = 0;
    virtual void OnSavingResumed() = 0;

   protected:
    ~SaveListener() = default;
  };

  // The write-ahead log is checkpointed once it holds this many pages (4 KB each), or half the pages it
  // held when a full disk refused a commit.
  static constexpr int kCheckpointPages = 256;
  // While commits fail, every this many-th commit checkpoints before it tries again.
  static constexpr int kCheckpointRetryInterval = 30;

  KeyValueStore() = default;
  ~KeyValueStore();  // commits what is pending, then closes the file
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating it and its folders as needed) the store file and loads it into memory, replacing
  // whatever the store held before (a previously open file is committed and closed first). Returns
  // false only when no file could be opened at all; the store then keeps working in memory only.
  bool Open(const std::filesystem::path& file);
  // Commits and closes the file; the values stay readable in memory.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  bool HasKey(std::string_view key) const;
  // The type of the value under a key; nullopt when the key is absent. Lets a reader tell a value of
  // the wrong type (to be reseeded) from a missing one without a warning.
  std::optional<ValueType> TypeOf(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful commit in one transaction. Cheap when nothing changed.
  void Commit();
  // Explicit flush; the same as Commit().
  void Save() { Commit(); }
  bool HasPendingChanges() const { return deleteAllPending_ || !dirty_.empty(); }
  // The keys changed (or deleted) since the last successful commit.
  size_t PendingChanges() const { return dirty_.size() + (deleteAllPending_ ? 1 : 0); }
  // Whether the last commit failed even after the write-ahead log was checkpointed.
  bool SavingFails() const { return savingFails_; }
  // One listener or none (null); the caller keeps ownership and unsets it before it goes.
  void SetSaveListener(SaveListener* listener) { listener_ = listener; }

  // The game's store. Until SetDefault is given one, this is a built-in store that nobody opened
  // (memory only). SetDefault(nullptr) goes back to the built-in store; the caller keeps ownership.
  static KeyValueStore& Default();
  static void SetDefault(KeyValueStore* store);

 private:
  using Value = std::variant<int, float, std::string>;  // index + 1 == ValueType
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using KeyEqual = std::equal_to<>;

  enum class OpenResult { Ok, Unreadable, Failed };
  OpenResult TryOpen(std::string& failure);
  int LoadAll();  // SQLite result code
  void CloseDatabase();
  bool WriteChanges(std::string& failure);
  bool Checkpoint(bool truncate);
  const Value* Find(std::string_view key, ValueType wanted) const;
  void Put(std::string_view key, Value value);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  std::unordered_map<std::string, Value, KeyHash, KeyEqual> values_;
  // Keys changed since the last commit; a dirty key missing from values_ was deleted.
  std::unordered_set<std::string, KeyHash, KeyEqual> dirty_;
  bool deleteAllPending_ = false;
  int failedCommits_ = 0;  // consecutive failures, to keep a full disk from flooding the log
  bool savingFails_ = false;
  int sinceCheckpoint_ = 0;                 // failed commits since the last checkpoint
  int walPages_ = 0;                        // pages in the write-ahead log after the last commit
  int checkpointPages_ = kCheckpointPages;  // lowered when the disk turns out to be small
  SaveListener* listener_ = nullptr;
};

}  // namespace engine
