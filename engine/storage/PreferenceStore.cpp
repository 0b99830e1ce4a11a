#include "engine/storage/PreferenceStore.h"

#include "engine/core/DataDirectory.h"

#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// One prepared statement, finalised on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc == SQLITE_OK; }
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

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path filePath) : path(std::move(filePath)) {
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            throw StorageError("preference store " + path.string() +
                               ": cannot create its folder: " + ec.message());
        }
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        throw StorageError("preference store " + path.string() + ": not a regular file");
    }
    // SQLite treats a file shorter than one page as an empty database and
    // would write over it; only an empty file or one with the SQLite header
    // is opened.
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0 &&
        !HasSqliteHeader(path)) {
        throw StorageError("preference store " + path.string() +
                           ": damaged or not a database (no SQLite header)");
    }
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Fail("cannot open");
    }
    sqlite3_busy_timeout(db, 2000);
    // The first read of the file happens here: a file that is not a database
    // fails now, before anything is written to it.
    try {
        Statement check(db, "PRAGMA quick_check");
        if (check.Step() != SQLITE_ROW) {
            Fail("cannot read (damaged or not a database)");
        }
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        std::string result = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
        if (result != "ok") {
            Fail("damaged database (" + result + ")");
        }
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
    try {
        // WAL keeps every committed write when the process dies; NORMAL sync is
        // durable against a crash of the game (a power cut may lose the last
        // commits but never damages the file).
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    sqlite3_close(db);
}

std::filesystem::path PreferenceStore::DefaultPath() {
    return DataDirectoryPath() / "prefs.sqlite";
}

void PreferenceStore::Fail(std::string_view what) const {
    std::string message = "preference store " + path.string() + ": " + std::string(what);
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK) {
        message += ": ";
        message += sqlite3_errmsg(db);
    }
    throw StorageError(message);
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

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    Statement query(db, "SELECT value FROM prefs WHERE key = ?1");
    query.BindText(1, key);
    int rc = query.Step();
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(query.Get(), 0) == SQLITE_INTEGER) {
            return sqlite3_column_int(query.Get(), 0);
        }
        return defaultValue;
    }
    if (rc != SQLITE_DONE) {
        Fail("cannot read key \"" + std::string(key) + "\"");
    }
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Statement query(db, "SELECT value FROM prefs WHERE key = ?1");
    query.BindText(1, key);
    int rc = query.Step();
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(query.Get(), 0) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
            int size = sqlite3_column_bytes(query.Get(), 0);
            return std::string(text, static_cast<size_t>(size));
        }
        return std::string(defaultValue);
    }
    if (rc != SQLITE_DONE) {
        Fail("cannot read key \"" + std::string(key) + "\"");
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Statement write(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    write.BindText(1, key);
    write.BindInt(2, value);
    if (write.Step() != SQLITE_DONE) {
        Fail("cannot write key \"" + std::string(key) + "\"");
    }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Statement write(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    write.BindText(1, key);
    write.BindText(2, value);
    if (write.Step() != SQLITE_DONE) {
        Fail("cannot write key \"" + std::string(key) + "\"");
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    Statement query(db, "SELECT 1 FROM prefs WHERE key = ?1");
    query.BindText(1, key);
    int rc = query.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail("cannot read key \"" + std::string(key) + "\"");
    }
    return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
    erase.BindText(1, key);
    if (erase.Step() != SQLITE_DONE) {
        Fail("cannot delete key \"" + std::string(key) + "\"");
    }
}

void PreferenceStore::DeleteAll() {
    Execute("DELETE FROM prefs");
}

PreferenceStore& PreferenceStore::Current() {
    auto& current = CurrentSlot();
    if (!current) {
        current = std::make_unique<PreferenceStore>(DefaultPath());
    }
    return *current;
}

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    CurrentSlot() = std::move(store);
}

bool PreferenceStore::HasCurrent() {
    return CurrentSlot() != nullptr;
}

} // namespace engine
