/*
 * Puts a counting and fault-injecting layer between SQLite and the system's files. The constructor
 * registers the layer as the default VFS, Open then places a File header before the system's own
 * file object, and the methods use that header to find both the real file and the owning TestVfs.
 * Open files keep pointers to methods_ and to the owner, so connections must be opened after the
 * TestVfs is made and closed before it is destroyed.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace enginetest {

// An SQLite file layer over the system's, made the default while it lives: it counts the
// syncs of the main file and of the WAL journal, can fail every write as a full disk does, and
// can lack shared memory, without which SQLite cannot use the WAL journal. One at a time.
class TestVfs {
  public:
    enum class SharedMemory { kYes, kNo };

    explicit TestVfs(SharedMemory sharedMemory = SharedMemory::kYes) {
        real_ = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the system's functions for whatever is not replaced below,
        // such as deleting files and checking that they exist.
        vfs_ = *real_;
        vfs_.zName = "mahjong-test";
        // SQLite allocates szOsFile bytes for each file, so the size must cover the header and the
        // system's file behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // SQLite looks at the shared memory methods only from version 2 and at xFetch and xUnfetch
        // only from version 3. With version 1 it ignores those set below.
        methods_.iVersion = sharedMemory == SharedMemory::kYes ? 3 : 1;
        methods_.xClose = &Close;
        methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), p, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            // The failure is returned before the real file is touched, so its contents stay as
            // they were.
            if (Self(f)->failWrites) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), p, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            auto* file = reinterpret_cast<File*>(f);
            // The flags given at open tell the kind of file. Syncs of other kinds, such as a
            // rollback journal, are passed on uncounted.
            if ((file->openFlags & SQLITE_OPEN_WAL) != 0) ++file->owner->walSyncs;
            if ((file->openFlags & SQLITE_OPEN_MAIN_DB) != 0) ++file->owner->mainSyncs;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int lock) {
            return Real(f)->pMethods->xLock(Real(f), lock);
        };
        methods_.xUnlock = [](sqlite3_file* f, int lock) {
            return Real(f)->pMethods->xUnlock(Real(f), lock);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                              void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        // The 1 makes this the default, so code that opens a database without naming a VFS goes
        // through it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~TestVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the system's VFS again only makes it the default once more.
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite holds the address of vfs_, and pAppData holds this, so a copy would still lead back
    // to the first object.
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    // Atomic, so that a test can read the counters and switch the failure while another thread
    // uses the database.
    std::atomic<int> walSyncs{0};
    std::atomic<int> mainSyncs{0};
    std::atomic<bool> failWrites{false};

  private:
    // base must stay the first member: SQLite hands over a sqlite3_file pointer that is cast back
    // to File.
    struct File {
        sqlite3_file base;
        TestVfs* owner;
        int openFlags;
        // The system's file follows this header in the same allocation.
    };

    // Adding 1 to a File pointer steps over the whole header, to the place where the system's file
    // starts.
    static sqlite3_file* Real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }
    static TestVfs* Self(sqlite3_file* f) { return reinterpret_cast<File*>(f)->owner; }

    // Fills in the header, then lets the system's VFS open its file in the space behind it.
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<TestVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->owner = self;
        file->openFlags = flags;
        Real(f)->pMethods = nullptr;
        // The system's function gets its own VFS, not the wrapper, whose pAppData points to a
        // TestVfs.
        const int rc = self->real_->xOpen(self->real_, name, Real(f), flags, outFlags);
        // SQLite closes a file whose methods are set, even after a failed open.
        if (Real(f)->pMethods != nullptr) file->base.pMethods = &self->methods_;
        return rc;
    }
    // Clearing the methods marks the file as closed, so SQLite does not close it a second time.
    static int Close(sqlite3_file* f) {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        f->pMethods = nullptr;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace enginetest
