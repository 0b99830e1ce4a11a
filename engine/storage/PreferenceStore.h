#pragma once
// The preference store: integers and texts by key in one SQLite database
// (WAL mode). Every write is its own committed transaction, so a crash loses
// nothing already written. A database that cannot be opened or is damaged is
// reported with its path (StorageError) and never replaced or overwritten.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
public:
    // Opens (or creates) the database at path; its folder is created when missing.
    // Throws StorageError naming the path when the file cannot be opened, is not
    // a database, or fails its integrity check.
    explicit PreferenceStore(std::filesystem::path path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // `<data dir>/prefs.sqlite`.
    static std::filesystem::path DefaultPath();

    // Values of the other kind count as absent for a getter (the default is returned).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& Path() const { return path; }

    // The process-wide store that game code reads like a platform service.
    // Current() opens the store at DefaultPath() on first use when none is set.
    static PreferenceStore& Current();
    // Replaces the current store (nullptr closes it; the next Current() reopens the default).
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);
    static bool HasCurrent();

private:
    [[noreturn]] void Fail(std::string_view what) const;
    void Execute(const char* sql);

    std::filesystem::path path;
    sqlite3* db = nullptr;
};

} // namespace engine
