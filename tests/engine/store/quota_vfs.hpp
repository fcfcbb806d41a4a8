/*
 * Puts a thin layer between SQLite and the system's VFS that keeps count of file sizes. Open wraps
 * each system file in a record holding its size, Write adds up those records before letting a file
 * grow, and Truncate and Close give space back. All other file calls are passed on unchanged. An
 * instance must exist before the database is opened and outlive its connections, because open
 * files point to the method table stored inside it.
 */
#pragma once
// A small disk for the store's tests: a SQLite VFS over the system's one that refuses, with SQLITE_FULL
// (what a full disk gives), any write that would grow the database and journal files it has open past a
// quota of bytes. The quota can be changed at any time ("space returns"). While it lives it is the
// default VFS, so the store under test uses it without knowing; the previous default comes back after.
#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <set>

namespace test {

class QuotaVfs {
 public:
  explicit QuotaVfs(sqlite3_int64 quota) : quota_(quota) {
    real_ = sqlite3_vfs_find(nullptr);
    // Starts as a copy, so calls that are not about an open file, such as deleting or checking a
    // path, go straight to the system's functions.
    vfs_ = *real_;
    // SQLite allocates this many bytes per file: the record comes first and the system's own file
    // object directly behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "quota-test";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~QuotaVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering a VFS that is already known is allowed and here just makes it the default again.
    sqlite3_vfs_register(real_, /*makeDflt=*/1);
  }
  // SQLite keeps the address of vfs_, and open files keep that of methods_, so the object must
  // stay where it is.
  QuotaVfs(const QuotaVfs&) = delete;
  QuotaVfs& operator=(const QuotaVfs&) = delete;

  // A quota below the space in use removes nothing; it only stops further growth.
  void SetQuota(sqlite3_int64 bytes) { quota_ = bytes; }
  void Unlimited() { quota_ = std::numeric_limits<sqlite3_int64>::max(); }
  // The bytes the open files take now.
  sqlite3_int64 Used() const {
    sqlite3_int64 sum = 0;
    for (const File* f : files_) sum += f->size;
    return sum;
  }
  int refusedWrites() const { return refused_; }

 private:
  // base has to stay the first member, since SQLite passes a pointer to it and Of casts that back
  // to the record.
  struct File {
    sqlite3_file base;
    QuotaVfs* owner;
    sqlite3_int64 size;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<QuotaVfs*>(vfs->pAppData);
    File* f = Of(file);
    // Leaves pMethods null, which tells SQLite after a failed open that there is nothing to close.
    std::memset(f, 0, sizeof(File));
    // Gets real_ and not vfs, whose pAppData was replaced by a pointer to this object.
    int rc = self->real_->xOpen(self->real_, name, f->Real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->owner = self;
    // A file that already has content counts with its full size from the start.
    f->Real()->pMethods->xFileSize(f->Real(), &f->size);
    self->files_.insert(f);
    // The methods this wrapper gives: the system's, with writes, truncation and closing watched.
    self->methods_ = *f->Real()->pMethods;
    self->methods_.xClose = &Close;
    // The system's methods expect their own file object, so each forwarder swaps p for Real(). An
    // entry left as copied would be called with the wrapper record instead.
    self->methods_.xRead = [](sqlite3_file* p, void* buf, int n, sqlite3_int64 at) {
      return Of(p)->Real()->pMethods->xRead(Of(p)->Real(), buf, n, at);
    };
    self->methods_.xWrite = &Write;
    self->methods_.xTruncate = &Truncate;
    self->methods_.xSync = [](sqlite3_file* p, int flags) {
      return Of(p)->Real()->pMethods->xSync(Of(p)->Real(), flags);
    };
    self->methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
      return Of(p)->Real()->pMethods->xFileSize(Of(p)->Real(), size);
    };
    self->methods_.xLock = [](sqlite3_file* p, int l) {
      return Of(p)->Real()->pMethods->xLock(Of(p)->Real(), l);
    };
    self->methods_.xUnlock = [](sqlite3_file* p, int l) {
      return Of(p)->Real()->pMethods->xUnlock(Of(p)->Real(), l);
    };
    self->methods_.xCheckReservedLock = [](sqlite3_file* p, int* out) {
      return Of(p)->Real()->pMethods->xCheckReservedLock(Of(p)->Real(), out);
    };
    self->methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) {
      return Of(p)->Real()->pMethods->xFileControl(Of(p)->Real(), op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* p) {
      return Of(p)->Real()->pMethods->xSectorSize(Of(p)->Real());
    };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* p) {
      return Of(p)->Real()->pMethods->xDeviceCharacteristics(Of(p)->Real());
    };
    self->methods_.xShmMap = [](sqlite3_file* p, int region, int size, int extend, void volatile** out) {
      return Of(p)->Real()->pMethods->xShmMap(Of(p)->Real(), region, size, extend, out);
    };
    self->methods_.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
      return Of(p)->Real()->pMethods->xShmLock(Of(p)->Real(), offset, n, flags);
    };
    self->methods_.xShmBarrier = [](sqlite3_file* p) { Of(p)->Real()->pMethods->xShmBarrier(Of(p)->Real()); };
    self->methods_.xShmUnmap = [](sqlite3_file* p, int del) {
      return Of(p)->Real()->pMethods->xShmUnmap(Of(p)->Real(), del);
    };
    self->methods_.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) {
      return Of(p)->Real()->pMethods->xFetch(Of(p)->Real(), at, n, out);
    };
    self->methods_.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* ptr) {
      return Of(p)->Real()->pMethods->xUnfetch(Of(p)->Real(), at, ptr);
    };
    // Version 3 ends with xFetch and xUnfetch. Methods of a later version have no forwarder here,
    // so SQLite must not call them.
    if (self->methods_.iVersion > 3) self->methods_.iVersion = 3;
    f->base.pMethods = &self->methods_;
    return SQLITE_OK;
  }

  static int Close(sqlite3_file* p) {
    File* f = Of(p);
    // The file stops counting towards the quota once closed, even though it may remain on disk.
    f->owner->files_.erase(f);
    return f->Real()->pMethods->xClose(f->Real());
  }

  static int Write(sqlite3_file* p, const void* data, int n, sqlite3_int64 at) {
    File* f = Of(p);
    QuotaVfs* self = f->owner;
    sqlite3_int64 end = at + n;
    // Only growth is checked. With a quota of 65536 and 61440 bytes in use, appending 4096 just
    // fits and the next append is refused. Rewriting bytes within the current size passes even at
    // quota 0.
    if (end > f->size && self->Used() + (end - f->size) > self->quota_) {
      ++self->refused_;
      return SQLITE_FULL;
    }
    int rc = f->Real()->pMethods->xWrite(f->Real(), data, n, at);
    if (rc == SQLITE_OK && end > f->size) f->size = end;
    return rc;
  }

  static int Truncate(sqlite3_file* p, sqlite3_int64 size) {
    File* f = Of(p);
    int rc = f->Real()->pMethods->xTruncate(f->Real(), size);
    // Asks the system for the new size, so the space freed is available to the next write of any
    // open file.
    if (rc == SQLITE_OK) f->Real()->pMethods->xFileSize(f->Real(), &f->size);
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  // The records live in memory that SQLite allocates; the set only points to them, so Close must
  // take them out.
  std::set<File*> files_;
  sqlite3_int64 quota_;
  int refused_ = 0;
};

}  // namespace test
