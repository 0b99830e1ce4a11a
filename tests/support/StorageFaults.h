#pragma once
// Storage failures on demand for tests: a SQLite file layer wrapped around
// the system's one that can behave like a full disk or a read-only place.
// It is the default layer of every test program that links it, from before
// main, so a fault set at any time reaches stores that are already open.
namespace testsupport {

enum class StorageFault {
    None,
    // Every write to a database, journal or WAL file fails with "disk full".
    DiskFull,
    // Files that exist open read-only; new files cannot be made (EROFS).
    ReadOnly,
};

void SetStorageFault(StorageFault fault);

// Sets a fault for the lifetime of a scope.
class ScopedStorageFault {
public:
    explicit ScopedStorageFault(StorageFault fault) { SetStorageFault(fault); }
    ~ScopedStorageFault() { SetStorageFault(StorageFault::None); }
    ScopedStorageFault(const ScopedStorageFault&) = delete;
    ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;
};

} // namespace testsupport
