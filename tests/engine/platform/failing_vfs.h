// Real write failures for the preference store's tests: an SQLite file system registered as the default
// in front of the usual one, passing everything through until told otherwise:
//   - a full disk: every write of a store file (database and write-ahead log) fails with SQLITE_FULL;
//   - a read-only folder: nothing new can be created there, and the folder reports itself not writable;
//   - a read-only file: the database opens for reading only, as SQLite does with a file it may not write.
// (Tests run as root on some machines, where file permissions would not refuse anything.)
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace test {

class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "busline-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            return self(v).real_->xDelete(self(v).real_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            int rc = self(v).real_->xAccess(self(v).real_, name, flags, out);
            if (self(v).refusal_ == Refusal::ReadOnlyFolder && flags == SQLITE_ACCESS_READWRITE) *out = 0;
            return rc;
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return self(v).real_->xFullPathname(self(v).real_, name, n, out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    enum class Refusal { None, ReadOnlyFolder, ReadOnlyFile };
    void setFull(bool full) { full_ = full; }
    void setRefusal(Refusal r) { refusal_ = r; }
    int failedWrites() const { return failedWrites_; }

private:
    struct File {
        sqlite3_file base;
        FullDiskVfs* owner;
        sqlite3_file* real;
    };
    static FullDiskVfs& self(sqlite3_vfs* v) { return *static_cast<FullDiskVfs*>(v->pAppData); }
    static File& file(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return file(f).real; }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File& shim = file(f);
        shim.owner = &self(v);
        shim.real = reinterpret_cast<sqlite3_file*>(&shim + 1);
        std::memset(shim.real, 0, static_cast<std::size_t>(self(v).real_->szOsFile));
        shim.base.pMethods = nullptr;
        Refusal refusal = self(v).refusal_;
        if (refusal == Refusal::ReadOnlyFolder && name && (flags & SQLITE_OPEN_CREATE)) {
            int exists = 0;
            self(v).real_->xAccess(self(v).real_, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return SQLITE_CANTOPEN;
        }
        if (refusal == Refusal::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = self(v).real_->xOpen(self(v).real_, name, shim.real, flags, outFlags);
        shim.base.pMethods = shim.real->pMethods ? &self(v).methodsFor(shim.real->pMethods) : nullptr;
        return rc;
    }

    // The real file's methods, with writes (and growing the file) failing while the disk is full.
    const sqlite3_io_methods& methodsFor(const sqlite3_io_methods* realMethods) {
        if (methodsMade_) return methods_;
        methods_ = *realMethods;
        methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), buf, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            if (file(f).owner->full_) {
                ++file(f).owner->failedWrites_;
                return SQLITE_FULL;
            }
            return real(f)->pMethods->xWrite(real(f), buf, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xUnlock(real(f), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return real(f)->pMethods->xShmUnmap(real(f), del);
        };
        // Memory-mapped reads would bypass the shim's view of the file; SQLite falls back to xRead.
        methods_.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        methods_.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        methodsMade_ = true;
        return methods_;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool methodsMade_ = false;
    std::atomic<bool> full_{false};
    std::atomic<Refusal> refusal_{Refusal::None};
    std::atomic<int> failedWrites_{0};
};

}  // namespace test
