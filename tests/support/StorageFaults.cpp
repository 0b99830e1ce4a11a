/*
 * Wraps SQLite's default file layer in one that forwards calls to it, except where the chosen
 * fault makes a write or an open behave differently. Installation happens during static
 * initialisation and makes the wrapper the default. Opening a file pairs our record with the
 * system layer's and picks a method table, through which later calls reach the real file. The
 * fault is shared state read at each call: a full disk therefore hits files already open, while
 * read-only is decided when a file is opened.
 */
#include "StorageFaults.h"

#include <atomic>
#include <cerrno>
#include <sqlite3.h>

namespace testsupport {
namespace {

// Atomic, so a test may switch the fault while another thread is using SQLite.
std::atomic<StorageFault> currentFault{StorageFault::None};
// The errno of the last simulated failure, handed out by GetLastError.
std::atomic<int> lastErrno{0};
// Set once by Install before our layer is registered; the forwarding functions use it unchecked.
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs faultVfs;

// Our file record, followed in memory by the system layer's own.
struct FaultFile {
    // Must stay the first member: SQLite only knows the sqlite3_file pointer, and Real casts it
    // back to the whole record.
    sqlite3_file base;
    // Points into the same block of memory as this record, so it is never freed separately.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Fails before the real file is touched, so its contents stay as they were. Reads, syncs and
    // truncation still go through.
    if (currentFault == StorageFault::DiskFull) {
        lastErrno = ENOSPC;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// One table per version of the system layer's methods, so SQLite never calls
// an entry the layer underneath lacks.
const sqlite3_io_methods* MethodsFor(int version) {
    // Static because open files keep a pointer to their table. Version 2 adds the shared memory
    // calls and version 3 adds Fetch and Unfetch.
    static const sqlite3_io_methods tables[3] = {
        {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
         SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
         SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr},
        {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
         SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch},
    };
    // Versions outside 1 to 3 are clamped: 0 uses the first table, 2 the second, and 7 the third.
    return &tables[version < 1 ? 0 : version > 3 ? 2 : version - 1];
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // The system layer's record begins right after ours, in the extra room that szOsFile asks
    // SQLite to allocate.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->real->pMethods = nullptr;
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
    // there is a real file to close.
    file->pMethods = nullptr;
    // Requests that were read-only from the start pass through unchanged.
    if (currentFault == StorageFault::ReadOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
        int exists = 0;
        // A temporary file has no name, so it counts as not existing and cannot be opened.
        if (name != nullptr) {
            systemVfs->xAccess(systemVfs, name, SQLITE_ACCESS_EXISTS, &exists);
        }
        if (exists == 0) {
            lastErrno = EROFS;
            return SQLITE_CANTOPEN;
        }
        // CREATE has to go along with READWRITE, since SQLite allows it only in that combination.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = systemVfs->xOpen(systemVfs, name, f->real, flags, outFlags);
    // Depends on the system layer's methods and not on rc: if a failed open still set them, SQLite
    // must be able to close the real file through ours.
    if (f->real->pMethods != nullptr) {
        file->pMethods = MethodsFor(f->real->pMethods->iVersion);
    }
    return rc;
}

// Here and below, the system layer is given its own vfs pointer instead of ours, because it may
// keep private data there.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return systemVfs->xDelete(systemVfs, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return systemVfs->xAccess(systemVfs, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return systemVfs->xFullPathname(systemVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return systemVfs->xDlOpen(systemVfs, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    systemVfs->xDlError(systemVfs, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return systemVfs->xDlSym(systemVfs, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    systemVfs->xDlClose(systemVfs, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return systemVfs->xRandomness(systemVfs, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return systemVfs->xSleep(systemVfs, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return systemVfs->xCurrentTime(systemVfs, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    // A simulated failure leaves no errno in the system layer, so the recorded one is returned,
    // such as ENOSPC after a refused write. With no fault set, or none triggered yet, the system
    // layer answers.
    if (currentFault != StorageFault::None && lastErrno != 0) {
        return lastErrno;
    }
    return systemVfs->xGetLastError(systemVfs, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return systemVfs->xCurrentTimeInt64(systemVfs, out);
}

// Runs from the static initialiser below and again from each SetStorageFault call, so only the
// first call may do the work.
void Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // Must come before registration. Afterwards the default would be our own layer, and each
    // forwarded call would recurse into itself.
    systemVfs = sqlite3_vfs_find(nullptr);
    faultVfs = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system call hooks of version 3 are not
    // offered.
    faultVfs.iVersion = 2;
    // Room for both records, ours first; Open relies on this layout.
    faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + systemVfs->szOsFile;
    faultVfs.mxPathname = systemVfs->mxPathname;
    faultVfs.zName = "millstead-test-faults";
    faultVfs.xOpen = Open;
    faultVfs.xDelete = Delete;
    faultVfs.xAccess = Access;
    faultVfs.xFullPathname = FullPathname;
    faultVfs.xDlOpen = DlOpen;
    faultVfs.xDlError = DlError;
    faultVfs.xDlSym = DlSym;
    faultVfs.xDlClose = DlClose;
    faultVfs.xRandomness = Randomness;
    faultVfs.xSleep = Sleep;
    faultVfs.xCurrentTime = CurrentTime;
    faultVfs.xGetLastError = GetLastError;
    faultVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default layer, so databases opened without naming a vfs use it.
    sqlite3_vfs_register(&faultVfs, 1);
}

// Installed before main, so every store a test opens can be failed later.
const bool installedAtStart = (Install(), true);

} // namespace

// Installs first, in case another static initialiser calls this before the one above has run.
void SetStorageFault(StorageFault fault) {
    Install();
    // Cleared before the new fault takes effect, so an errno from the previous fault is not
    // reported under it.
    lastErrno = 0;
    currentFault = fault;
}

} // namespace testsupport
