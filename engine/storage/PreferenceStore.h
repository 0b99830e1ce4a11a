#pragma once
// The preference store: integers and texts by key in one SQLite database
// (WAL mode, exclusive locking: one process at a time, no shared memory). Every write is its own committed
// transaction, so a crash loses nothing already written; or, with frame writes on, the writes of a frame
// are committed together at its end, by a writer the frame does not wait for (StoreWriter), so a crash
// loses at most the last frame's. A database that cannot be opened or is damaged is reported with its
// path (StorageError) and never replaced or overwritten.
#include "engine/storage/StoreWriter.h"

#include <filesystem>
#include <functional>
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
    explicit PreferenceStore(std::filesystem::path path, StoreWriter::Kind writer = StoreWriter::DefaultKind);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The write-ahead log is checkpointed into the database every this many
    // pages (a save writes about one) and cut back to WalSizeLimit bytes.
    static constexpr int WalCheckpointPages = 32;
    static constexpr int WalSizeLimit = 160 * 1024;

    // `<data dir>/prefs.sqlite`.
    static std::filesystem::path DefaultPath();

    // Frame writes: SetInt, SetString and DeleteKey are queued (reads see
    // them at once, they never throw) and EndFrame() hands what the frame
    // queued to the writer as one transaction. A failed batch leaves the
    // database as it was; it is counted as a write failure and told to the
    // commit listeners at the EndFrame or Flush after it. Turning frame
    // writes off flushes.
    void SetFrameWrites(bool on);
    bool FrameWrites() const { return frameWrites; }
    void EndFrame();
    // Writes everything queued and waits until the database holds it (or it failed).
    void Flush();
    // Told, on the caller's thread, what became of each batch; held weakly,
    // so a listener that is gone is never called.
    using CommitListener = std::function<void(const BatchOutcome&)>;
    void AddCommitListener(const std::shared_ptr<const CommitListener>& listener);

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
    // Locks the file for this process, then refuses one it may not write or
    // that is not a sound database, before anything is written to it.
    void CheckWritableDatabase();
    // The journal, sync and checkpoint settings, and the table.
    void Configure();
    [[noreturn]] void Fail(std::string_view what) const;
    void Execute(const char* sql);
    // One key's write or (no value) deletion, on the database; throws StorageError.
    void WriteOne(std::string_view key, const std::optional<StoredValue>& value);
    // Now, or queued with frame writes on.
    void Write(std::string_view key, std::optional<StoredValue> value);
    // The writer's transaction of a batch.
    void CommitBatch(const WriteBatch& batch);
    // True when a queued or in-flight write decides the value of `key`.
    bool Queued(std::string_view key, std::optional<StoredValue>& value) const;
    // The value of `key` as the store has it (queued writes first); none when absent or of another kind.
    std::optional<StoredValue> ReadValue(std::string_view key) const;
    void DeliverOutcomes();

    std::filesystem::path path;
    sqlite3* db = nullptr;
    int writeFailures = 0;
    std::string lastWriteFailure;
    bool frameWrites = false;
    WriteBatch queued; // this frame's writes
    std::vector<std::weak_ptr<const CommitListener>> listeners;
    std::unique_ptr<StoreWriter> writer; // stopped before the connection closes
};

} // namespace engine
