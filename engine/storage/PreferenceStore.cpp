#include "engine/storage/PreferenceStore.h"

#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// One prepared statement, finalised on every path out.
class Statement {
public:
    // A failed prepare is kept in rc instead of being thrown. The bind methods then do nothing and
    // Step returns that code, so callers need to check only the result of Step.
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    // Finalising a null statement is a no-op, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() const { return stmt; }
    void BindText(int index, std::string_view text) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    void BindInt(int index, int value) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_int(stmt, index, value);
        }
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc == SQLITE_OK ? sqlite3_step(stmt) : rc; }

private:
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
};

bool HasSqliteHeader(const std::filesystem::path& file) {
    static constexpr char header[] = "SQLite format 3"; // 16 bytes with its terminating zero
    std::ifstream in(file, std::ios::binary);
    char bytes[sizeof header] = {};
    in.read(bytes, sizeof bytes);
    return in.gcount() == static_cast<std::streamsize>(sizeof bytes) &&
           std::memcmp(bytes, header, sizeof header) == 0;
}

#if !defined(__wasi__)
// A new store is made whole under another name without a sync for each of
// its first steps (the switch to WAL alone is a rollback-journal transaction
// of four syncs), synced once and linked into place: a crash at any moment
// leaves either no store or a complete one. False when any step fails: the
// ordinary open then makes it, and reports what is wrong with the place.
bool MakeFreshDatabase(const std::filesystem::path& path) {
    const std::string made = path.string() + ".new";
    auto removeMade = [&made] {
        std::error_code ignored;
        for (const char* tail : {"", "-wal", "-journal", "-shm"}) {
            std::filesystem::remove(made + tail, ignored);
        }
    };
    removeMade(); // what a crash during an earlier making left
    sqlite3* fresh = nullptr;
    bool ok = sqlite3_open_v2(made.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              sqlite3_exec(fresh,
                           "PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; "
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closing checkpoints the log into the file and removes it.
    ok = sqlite3_close(fresh) == SQLITE_OK && ok;
    std::error_code ec;
    ok = ok && !std::filesystem::exists(made + "-wal", ec);
    if (ok) {
        const int fd = ::open(made.c_str(), O_RDONLY);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // A link never replaces a store that appeared meanwhile.
    ok = ok && ::link(made.c_str(), path.c_str()) == 0;
    removeMade();
    if (!ok) {
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir); // the new name itself on the disk
        ::close(dir);
    }
    return true;
}
#endif

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}

} // namespace

std::string StorageFailureCause(int sqliteCode, int systemErrno) {
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xFF gives 10, SQLITE_IOERR.
    const int primary = sqliteCode & 0xFF;
    // The specific errno values are tested before the general SQLite codes, so an I/O error with
    // ENOSPC is reported as a full disk and not as a plain input/output error.
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) {
        return "the disk is full";
    }
    if (systemErrno == EROFS) {
        return "the file system is read-only";
    }
    if (primary == SQLITE_READONLY || systemErrno == EACCES || systemErrno == EPERM) {
        return "no permission to write (read-only)";
    }
    if (systemErrno == ENOTDIR) {
        return "not a directory";
    }
    switch (primary) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "damaged or not a database";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "locked by another process";
    case SQLITE_CANTOPEN:
        return "the file cannot be opened";
    case SQLITE_IOERR:
        return systemErrno != 0 ? std::string("input/output error: ") + std::strerror(systemErrno)
                                : "input/output error";
    default:
        return sqlite3_errstr(sqliteCode);
    }
}

void PreferenceStore::CheckWritableDatabase() {
    // Exclusive locking before the first access: the WAL index then lives
    // in this process's heap, never in a shared "-shm" mapping, which a
    // write fault (a full or failing file system) turns into SIGBUS, and
    // which a browser's file system does not have. The data folder's
    // lock (DataFolderLock) already keeps other games out.
    Execute("PRAGMA locking_mode=EXCLUSIVE");
    // SQLite opens a file it may not write read-only without a word;
    // every save would then fail (and a log it may not write cannot even be read).
    if (sqlite3_db_readonly(db, "main") == 1) {
        Fail("cannot open for writing: the database file is read-only");
    }
    // The first read of the file happens here: a file that is not a
    // database fails now, before anything is written to it.
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.Step() != SQLITE_ROW) {
            Fail("cannot read");
        }
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        const std::string result = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
        if (result != "ok") {
            Fail("damaged database (" + result + ")");
        }
    }
}

void PreferenceStore::Configure() {
    // WAL keeps every committed write when the process dies; NORMAL sync is
    // durable against a crash of the game (a power cut may lose the last
    // commits but never damages the file).
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    // The store holds a few KB but each save adds a page to the log: a
    // checkpoint every WalCheckpointPages pages, and the log cut back to
    // WalSizeLimit after it, keep it small enough for a nearly full disk.
    Execute(("PRAGMA wal_autocheckpoint=" + std::to_string(WalCheckpointPages)).c_str());
    Execute(("PRAGMA journal_size_limit=" + std::to_string(WalSizeLimit)).c_str());
    Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
}

PreferenceStore::PreferenceStore(std::filesystem::path filePath, StoreWriter::Kind writerKind)
    : path(std::move(filePath)) {
    CheckPlace();
    std::error_code ec;
    // SQLite takes a file of 0 bytes for a new database; it was one that lost everything.
    const bool exists = std::filesystem::exists(path, ec);
    const bool emptyFile = exists && std::filesystem::file_size(path, ec) == 0;
#if !defined(__wasi__)
    if (!exists) {
        MakeFreshDatabase(path);
    }
#endif
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // From here every way out by an error closes the handle: the destructor
    // does not run for a constructor that throws.
    try {
        if (rc != SQLITE_OK) {
            Fail("cannot open");
        }
        sqlite3_busy_timeout(db, 2000);
        CheckWritableDatabase();
        Configure();
        writer = StoreWriter::Make(writerKind, [this](const WriteBatch& batch) { CommitBatch(batch); });
        if (emptyFile) {
            Log::Error("preference store " + path.string() +
                       " was an empty file (0 bytes): it held no saved progress, so the game starts afresh");
        }
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    if (writer) {
        // What the last frame queued still reaches the disk.
        try {
            Flush();
        } catch (...) {
            // a listener's fault; the writes themselves are done
        }
        writer.reset();
    }
    sqlite3_close(db);
}

void PreferenceStore::CheckPlace() const {
    auto fail = [this](const std::string& what) {
        // The short text is passed a second time as the cause, so that cause() can give the reason
        // without the path.
        throw StorageError("preference store " + path.string() + ": " + what, what);
    };
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        // create_directories reports a file in the way only vaguely; name it.
        for (std::filesystem::path part = folder; !part.empty(); part = part.parent_path()) {
            // Climbs to the nearest ancestor that exists. For the folder /a/b/c where /a/b is a
            // regular file, c is not found, so the loop steps up to /a/b and names it in the
            // error.
            if (std::filesystem::exists(part, ec)) {
                if (!std::filesystem::is_directory(part, ec)) {
                    fail("cannot create its folder: " + part.string() + " is not a directory");
                }
                break;
            }
            // A root directory is its own parent, so without this test the loop would not end when
            // nothing along the path is found.
            if (part == part.parent_path()) {
                break;
            }
        }
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            fail("cannot create its folder: " + ec.message());
        }
    }
    const bool exists = std::filesystem::exists(path, ec);
    if (exists && !std::filesystem::is_regular_file(path, ec)) {
        fail("not a regular file");
    }
    // SQLite's own error for a place it may not write is "unable to open
    // database file", and it opens a write-protected file read-only; ask the
    // system first so the reason is the real one.
    const std::filesystem::path target = exists ? path : (folder.empty() ? "." : folder);
    if (access(target.c_str(), W_OK) != 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        fail(std::string("cannot write ") + (exists ? "the database file" : "in its folder") + ": " +
             (error == EROFS                      ? "the file system is read-only"
              : error == EACCES || error == EPERM ? "no permission (read-only)"
                                                  : std::strerror(error)));
    }
    // SQLite treats a file shorter than one page as an empty database and
    // would write over it; only an empty file or one with the SQLite header
    // is opened.
    if (exists && std::filesystem::file_size(path, ec) > 0 && !HasSqliteHeader(path)) {
        fail("damaged or not a database (no SQLite header)");
    }
}

std::filesystem::path PreferenceStore::DefaultPath() {
    return DataDirectoryPath() / "prefs.sqlite";
}

void PreferenceStore::Fail(std::string_view what) const {
    std::string message = "preference store " + path.string() + ": " + std::string(what);
    std::string cause;
    // Uses the handle's most recent error, so call Fail before any other SQLite call on that
    // handle. With no error there, cause stays empty and StorageError uses the whole message in
    // its place.
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK) {
        cause = StorageFailureCause(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        message += ": " + cause + " (" + sqlite3_errmsg(db) + ")";
    }
    throw StorageError(message, cause);
}

void PreferenceStore::Execute(const char* sql) {
    Statement statement(db, sql);
    int rc = statement.Step();
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement.Get());
    }
    if (rc != SQLITE_DONE) {
        Fail(std::string("cannot run \"") + sql + "\"");
    }
}

bool PreferenceStore::Queued(std::string_view key, std::optional<StoredValue>& value) const {
    if (const auto it = queued.find(key); it != queued.end()) {
        value = it->second;
        return true;
    }
    return writer->Find(key, value);
}

std::optional<StoredValue> PreferenceStore::ReadValue(std::string_view key) const {
    if (std::optional<StoredValue> value; Queued(key, value)) {
        return value;
    }
    std::optional<StoredValue> result;
    writer->Exclusive([&] {
        Statement query(db, "SELECT value FROM prefs WHERE key = ?1");
        query.BindText(1, key);
        const int rc = query.Step();
        if (rc == SQLITE_ROW) {
            const int type = sqlite3_column_type(query.Get(), 0);
            if (type == SQLITE_INTEGER) {
                result = StoredValue{true, sqlite3_column_int(query.Get(), 0), {}};
            } else if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
                const int size = sqlite3_column_bytes(query.Get(), 0);
                result = StoredValue{false, 0, std::string(text, static_cast<size_t>(size))};
            }
        } else if (rc != SQLITE_DONE) {
            Fail("cannot read key \"" + std::string(key) + "\"");
        }
    });
    return result;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<StoredValue> value = ReadValue(key);
    return value && value->isInt ? value->number : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<StoredValue> value = ReadValue(key);
    return value && !value->isInt ? std::move(value->text) : std::string(defaultValue);
}

void PreferenceStore::WriteOne(std::string_view key, const std::optional<StoredValue>& value) {
    if (!value) {
        Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
        erase.BindText(1, key);
        if (erase.Step() != SQLITE_DONE) {
            Fail("cannot delete key \"" + std::string(key) + "\"");
        }
        return;
    }
    Statement write(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    write.BindText(1, key);
    if (value->isInt) {
        write.BindInt(2, value->number);
    } else {
        write.BindText(2, value->text);
    }
    if (write.Step() != SQLITE_DONE) {
        Fail("cannot write key \"" + std::string(key) + "\"");
    }
}

void PreferenceStore::Write(std::string_view key, std::optional<StoredValue> value) {
    if (frameWrites) {
        queued.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    try {
        writer->Exclusive([&] { WriteOne(key, value); });
    } catch (const StorageError& error) {
        ++writeFailures;
        lastWriteFailure = error.what();
        throw;
    }
    CountDataWrite();
}

void PreferenceStore::CommitBatch(const WriteBatch& batch) {
    std::string what = batch.size() == 1 ? "cannot write key " : "cannot write keys ";
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        what += (it == batch.begin() ? "\"" : ", \"") + it->first + "\"";
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(what);
    }
    try {
        for (const auto& [key, value] : batch) {
            WriteOne(key, value);
        }
        // Most failures (a full disk) come here, as the log is written.
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(what);
        }
    } catch (...) {
        // Nothing of a failed batch stays; a ROLLBACK after SQLite's own
        // (a full disk can end the transaction) fails harmlessly.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        CountDataWrite();
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, StoredValue{true, value, {}});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, StoredValue{false, 0, std::string(value)});
}

void PreferenceStore::SetFrameWrites(bool on) {
    if (!on) {
        Flush();
    }
    frameWrites = on;
}

void PreferenceStore::EndFrame() {
    if (!queued.empty()) {
        writer->Submit(std::exchange(queued, {}));
    }
    DeliverOutcomes();
}

void PreferenceStore::Flush() {
    if (!queued.empty()) {
        writer->Submit(std::exchange(queued, {}));
    }
    writer->Wait();
    DeliverOutcomes();
}

void PreferenceStore::AddCommitListener(const std::shared_ptr<const CommitListener>& listener) {
    listeners.push_back(listener);
}

void PreferenceStore::DeliverOutcomes() {
    for (const BatchOutcome& outcome : writer->TakeOutcomes()) {
        if (!outcome.failure.empty()) {
            ++writeFailures;
            lastWriteFailure = outcome.failure;
        }
        std::erase_if(listeners, [](const auto& weak) { return weak.expired(); });
        // A copy: a listener may add another.
        for (const auto& weak : std::vector(listeners)) {
            if (const auto listener = weak.lock()) {
                (*listener)(outcome);
            }
        }
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    if (std::optional<StoredValue> value; Queued(key, value)) {
        return value.has_value();
    }
    bool found = false;
    writer->Exclusive([&] {
        Statement query(db, "SELECT 1 FROM prefs WHERE key = ?1");
        query.BindText(1, key);
        const int rc = query.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Fail("cannot read key \"" + std::string(key) + "\"");
        }
        found = rc == SQLITE_ROW;
    });
    return found;
}

std::vector<std::string> PreferenceStore::Keys() const {
    // Nothing in flight afterwards (only this thread submits): the database
    // and this frame's queue are the whole story.
    writer->Wait();
    std::vector<std::string> keys;
    writer->Exclusive([&] {
        Statement query(db, "SELECT key FROM prefs ORDER BY key");
        int rc = query.Step();
        for (; rc == SQLITE_ROW; rc = sqlite3_step(query.Get())) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
            keys.emplace_back(text, static_cast<size_t>(sqlite3_column_bytes(query.Get(), 0)));
        }
        if (rc != SQLITE_DONE) {
            Fail("cannot list the keys");
        }
    });
    for (const auto& [key, value] : queued) {
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        const bool listed = at != keys.end() && *at == key;
        if (value && !listed) {
            keys.insert(at, key);
        } else if (!value && listed) {
            keys.erase(at);
        }
    }
    return keys;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Write(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
    // Rare (a cheat, a test): done at once, after whatever is queued.
    Flush();
    try {
        writer->Exclusive([this] { Execute("DELETE FROM prefs"); });
        CountDataWrite();
    } catch (const StorageError& error) {
        ++writeFailures;
        lastWriteFailure = error.what();
        throw;
    }
}

PreferenceStore& PreferenceStore::Current() {
    auto& current = CurrentSlot();
    if (!current) {
        // If opening throws, the slot stays empty and the next call tries again.
        current = std::make_unique<PreferenceStore>(DefaultPath());
    }
    return *current;
}

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    // The old store is destroyed here, which closes its database, so references obtained earlier
    // from Current() must no longer be used.
    CurrentSlot() = std::move(store);
}

bool PreferenceStore::HasCurrent() {
    return CurrentSlot() != nullptr;
}

} // namespace engine
