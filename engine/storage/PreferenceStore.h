#pragma once
// The preference store: integers and texts by key in one SQLite database
// (WAL mode, exclusive locking: one process at a time, no shared memory). Every write is its own committed
// transaction, so a crash loses nothing already written. A database that cannot be opened or is damaged is
// reported with its path (StorageError) and never replaced or overwritten.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message, std::string cause = {})
        : std::runtime_error(message), why(cause.empty() ? message : std::move(cause)) {}
    // The reason alone, without the path ("the disk is full").
    const std::string& cause() const { return why; }

private:
    std::string why;
};

// Why a storage operation failed, in words a player can act on ("the disk is
// full", "the file system is read-only"...), from SQLite's extended result code
// and the system's errno (0 when unknown).
std::string StorageFailureCause(int sqliteCode, int systemErrno);

class PreferenceStore {
public:
    // Opens (or creates) the database at path; its folder is created when missing.
    // Throws StorageError naming the path and the cause when the folder or the
    // file cannot be made or written (not a directory, read-only, disk full),
    // or the file is not a database or fails its integrity check.
    explicit PreferenceStore(std::filesystem::path path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The write-ahead log is checkpointed into the database every this many
    // pages (a save writes about one) and cut back to WalSizeLimit bytes.
    static constexpr int WalCheckpointPages = 32;
    static constexpr int WalSizeLimit = 160 * 1024;

    // `<data dir>/prefs.sqlite`.
    static std::filesystem::path DefaultPath();

    // Values of the other kind count as absent for a getter (the default is returned).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& Path() const { return path; }
    // Writes and deletes that failed (each also threw StorageError) since the store was opened.
    int WriteFailures() const { return writeFailures; }
    const std::string& LastWriteFailure() const { return lastWriteFailure; }

    // The process-wide store that game code reads like a platform service.
    // Current() opens the store at DefaultPath() on first use when none is set.
    static PreferenceStore& Current();
    // Replaces the current store (nullptr closes it; the next Current() reopens the default).
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);
    static bool HasCurrent();

private:
    // Refuses a place the store could not work in, before SQLite touches it.
    void CheckPlace() const;
    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailWrite(std::string_view what);
    void Execute(const char* sql);

    std::filesystem::path path;
    sqlite3* db = nullptr;
    int writeFailures = 0;
    std::string lastWriteFailure;
};

} // namespace engine
