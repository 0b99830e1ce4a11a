#include "StorageFaults.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::StorageError;

// A folder that lives as long as the object. The process id keeps parallel test processes apart,
// and the counter keeps folders within one process apart.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("millstead-storage-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have died and left its folder behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program; a failed cleanup is ignored.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Reads in binary mode so bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator's sequence is fixed by the standard for a given seed, so a failing case can be
// repeated with the same bytes.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(rng() & 0xFF);
    }
    return bytes;
}

TEST(PreferenceStore, MissingKeysGiveDefaults) {
    TempDir dir;
    PreferenceStore store(dir.path / "prefs.sqlite");
    EXPECT_FALSE(store.HasKey("saveKey"));
    EXPECT_EQ(store.GetInt("game.sound.state", 1), 1);
    EXPECT_EQ(store.GetString("saveKey", "none"), "none");
    // With no default given, a missing string reads as empty.
    EXPECT_EQ(store.GetString("saveKey"), "");
}

TEST(PreferenceStore, IntsAndStringsByKey) {
    TempDir dir;
    PreferenceStore store(dir.path / "prefs.sqlite");
    store.SetInt("game.haptic.state", 0);
    store.SetString("saveKey", "AAEC");
    EXPECT_TRUE(store.HasKey("game.haptic.state"));
    EXPECT_TRUE(store.HasKey("saveKey"));
    EXPECT_EQ(store.GetInt("game.haptic.state", 1), 0);
    EXPECT_EQ(store.GetString("saveKey", ""), "AAEC");
    // A value of the other kind reads as the default.
    EXPECT_EQ(store.GetString("game.haptic.state", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("saveKey", 7), 7);
    // Overwriting changes the kind.
    store.SetString("game.haptic.state", "x");
    EXPECT_EQ(store.GetInt("game.haptic.state", 5), 5);
    EXPECT_EQ(store.GetString("game.haptic.state"), "x");
}

TEST(PreferenceStore, ExtremeValuesAndOddText) {
    TempDir dir;
    PreferenceStore store(dir.path / "prefs.sqlite");
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    // The first part is 28 bytes, ending in a two-byte UTF-8 character. The zero byte is added
    // separately and "tail" follows it, so a value cut at the first zero would fail the
    // comparison. The quotes and the SQL text must come back as plain data.
    const std::string odd =
        std::string("a'b\"c;DROP TABLE prefs;--\n\xc3\xa9", 28) + std::string(1, '\0') + "tail";
    store.SetString("odd", odd);
    // An empty key is a key like the others and keeps its own value.
    store.SetString("", "empty key");
    store.SetString("long", std::string(200000, 'z'));
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetString("odd"), odd);
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetString("long").size(), 200000u);
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll) {
    TempDir dir;
    PreferenceStore store(dir.path / "prefs.sqlite");
    // Every write moves the count the browser build stores the folder by; reads do not.
    const uint64_t writesBefore = engine::DataWriteCount();
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "three");
    store.DeleteKey("a");
    store.DeleteKey("not-there");
    EXPECT_EQ(engine::DataWriteCount() - writesBefore, 5u);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("b", 9);
    EXPECT_EQ(store.GetInt("b"), 9);
}

TEST(PreferenceStore, ANewStoreIsMadeWholeAndWhatAnEarlierMakingLeftIsCleared) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    // A making cut short: a half-made file and a log that would be replayed into it.
    WriteBytes(dir.path / "prefs.sqlite.new", RandomBytes(5000, 3));
    WriteBytes(dir.path / "prefs.sqlite.new-wal", RandomBytes(5000, 4));
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.Keys().empty());
        store.SetString("saveKey", "made");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.sqlite"}));
    EXPECT_EQ(PreferenceStore(file).GetString("saveKey"), "made");
}

TEST(PreferenceStore, ValuesSurviveReopening) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        // This store is closed at the end of the block, so the values below come from the file and
        // not from memory.
        PreferenceStore store(file);
        store.SetString("saveKey", "c2F2ZWQ=");
        store.SetInt("game.sound.state", 0);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("saveKey"), "c2F2ZWQ=");
    EXPECT_EQ(reopened.GetInt("game.sound.state", 1), 0);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(PreferenceStore, UsesWalMode) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    PreferenceStore store(file);
    store.SetInt("k", 1);
    // Checked while the store is still open, because SQLite normally removes the log when the last
    // connection closes.
    EXPECT_TRUE(fs::exists(dir.path / "prefs.sqlite-wal"));
}

// A child process writes and then dies without closing anything (as in a
// crash); a new process-level store still reads every committed write.
TEST(PreferenceStore, WritesOfACrashedProcessSurvive) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    // The fork comes before this test opens a store, since an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            auto* store = new PreferenceStore(file); // deliberately never closed
            store->SetString("saveKey", "from the child");
            store->SetInt("game.haptic.state", 0);
        } catch (...) {
            // Catching everything keeps an exception in the child from unwinding into the test
            // runner; the parent sees it as exit code 3.
            code = 3;
        }
        _exit(code); // no destructors, no sqlite close
    }
    int status = 0;
    // Waiting first makes sure the child's writes are finished before the parent opens the file.
    // The checks after it tell a normal exit with code 0 from a signal or a caught exception.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("saveKey"), "from the child");
    EXPECT_EQ(store.GetInt("game.haptic.state", 1), 0);
}

// A store cut to nothing (0 bytes) opens as a new one, but the log says so.
TEST(PreferenceStore, AnEmptyFileIsSaidInTheLog) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    WriteBytes(file, "");
    engine::LogCapture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("saveKey"));
    EXPECT_TRUE(log.Contains("was an empty file (0 bytes)"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(PreferenceStore, GarbageFileIsReportedAndKept) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    // An SQLite header is 100 bytes long, so the sizes cover files shorter than a header, exactly
    // one header, and larger ones. The size also serves as the seed.
    for (size_t size : {1u, 50u, 100u, 4096u, 20000u}) {
        const std::string garbage = RandomBytes(size, static_cast<unsigned>(size));
        WriteBytes(file, garbage);
        try {
            PreferenceStore store(file);
            FAIL() << "a garbage file of " << size << " bytes was opened";
        } catch (const StorageError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
        // A refused open must neither repair nor replace the file, and must leave no log beside
        // it.
        EXPECT_EQ(ReadBytes(file), garbage) << "the damaged file was changed (size " << size << ")";
        EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite-wal"));
    }
}

TEST(PreferenceStore, DamagedDatabaseIsReportedAndKept) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        PreferenceStore store(file);
        // 2000 values of 100 bytes are at least 200000 bytes, far more than the three pages of
        // 4096 the damage needs.
        for (int i = 0; i < 2000; ++i) {
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // The last close checkpointed the WAL into the main file.
    ASSERT_FALSE(fs::exists(dir.path / "prefs.sqlite-wal") &&
                 fs::file_size(dir.path / "prefs.sqlite-wal") > 0);
    // With the log gone or empty the main file holds the whole database, so no good pages in a log
    // can cover up the damage.
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Scribble over the second and third pages (the table's b-tree).
    const std::string scribble = RandomBytes(2 * 4096, 99);
    // Bytes 4096 to 12287 are replaced and the file keeps its length. The first page with the
    // header is untouched, so the file still looks like a database and the damage has to be found
    // further in.
    bytes.replace(4096, scribble.size(), scribble);
    WriteBytes(file, bytes);

    EXPECT_THROW(
        {
            try {
                PreferenceStore store(file);
            } catch (const StorageError& error) {
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
                // Rethrown so that the surrounding check still sees the exception and its type
                // after the message was examined.
                throw;
            }
        },
        StorageError);
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(PreferenceStore, UnopenablePathIsReported) {
    TempDir dir;
    fs::create_directories(dir.path / "adir");
    EXPECT_THROW(PreferenceStore store(dir.path / "adir"), StorageError);
}

// Returns the message of a failed open, or an empty string if the open succeeded. An empty result
// contains no path, so a caller that searches for one fails as it should.
std::string OpenFailure(const fs::path& file) {
    try {
        PreferenceStore store(file);
    } catch (const StorageError& error) {
        return error.what();
    }
    return "";
}

// Each place the store cannot work in is refused with its path and its real
// cause. The cases that fail inside SQLite's open also show (under the leak
// checker) that the handle of a failed open is closed.
TEST(PreferenceStore, StartFailuresNameTheRealCause) {
    using testsupport::ScopedStorageFault;
    using testsupport::StorageFault;
    TempDir dir;
    WriteBytes(dir.path / "plainfile", "x");
    WriteBytes(dir.path / "garbage.sqlite", RandomBytes(3000, 5));
    // The temporary store is closed at the end of this statement, which leaves a finished database
    // for the read-only case.
    PreferenceStore(dir.path / "existing.sqlite").SetInt("k", 1);
    // One refused open: the path, the fault in force while opening, and the text the message must
    // contain.
    struct Case {
        const char* name;
        fs::path file;
        StorageFault fault;
        const char* cause;
    };
    const Case cases[] = {
        {"a file where the folder should be", dir.path / "plainfile" / "sub" / "prefs.sqlite",
         StorageFault::None, "plainfile is not a directory"},
        {"--data-dir /dev/null", fs::path("/dev/null") / "prefs.sqlite", StorageFault::None,
         "/dev/null is not a directory"},
        {"a damaged file", dir.path / "garbage.sqlite", StorageFault::None, "damaged or not a database"},
        {"a full disk", dir.path / "full" / "prefs.sqlite", StorageFault::DiskFull, "the disk is full"},
        {"a read-only folder", dir.path / "ro" / "prefs.sqlite", StorageFault::ReadOnly,
         "the file system is read-only"},
        {"a read-only database", dir.path / "existing.sqlite", StorageFault::ReadOnly, "read-only"},
    };
    for (const Case& c : cases) {
        // Lasts for one pass of the loop, so a fault does not leak into the next case.
        ScopedStorageFault fault(c.fault);
        const std::string error = OpenFailure(c.file);
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
        // For causes other than damage the word must be absent, so a full disk is not reported as
        // a broken file. For the damage case both sides are the same search.
        EXPECT_EQ(error.find("damaged"), c.cause == std::string("damaged or not a database")
                                             ? error.find("damaged")
                                             : std::string::npos)
            << c.name << ": " << error;
    }
    EXPECT_EQ(ReadBytes(dir.path / "plainfile"), "x");
}

TEST(PreferenceStore, AFailedWriteIsCountedAndTheNextOneSucceeds) {
    TempDir dir;
    auto owned = std::make_unique<PreferenceStore>(dir.path / "prefs.sqlite");
    PreferenceStore& store = *owned;
    store.SetString("saveKey", "first");
    const uint64_t writesBefore = engine::DataWriteCount();
    {
        testsupport::ScopedStorageFault full(testsupport::StorageFault::DiskFull);
        try {
            store.SetString("saveKey", "second");
            FAIL() << "a write on a full disk succeeded";
        } catch (const StorageError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot write key \"saveKey\": the disk is full"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_THROW(store.SetInt("other", 1), StorageError);
        EXPECT_EQ(store.GetString("saveKey"), "first");
    }
    EXPECT_EQ(store.WriteFailures(), 2);
    EXPECT_EQ(engine::DataWriteCount(), writesBefore); // nothing new to store
    store.SetString("saveKey", "third");
    owned.reset(); // one connection at a time: the store locks its file
    EXPECT_EQ(PreferenceStore(dir.path / "prefs.sqlite").GetString("saveKey"), "third");
}

TEST(PreferenceStore, CurrentStoreIsProcessWide) {
    TempDir dir;
    PreferenceStore::SetCurrent(std::make_unique<PreferenceStore>(dir.path / "current.sqlite"));
    ASSERT_TRUE(PreferenceStore::HasCurrent());
    PreferenceStore::Current().SetInt("game.sound.state", 0);
    EXPECT_EQ(PreferenceStore::Current().GetInt("game.sound.state", 1), 0);
    EXPECT_EQ(PreferenceStore::Current().Path(), dir.path / "current.sqlite");
    // Drops the store while its folder still exists; the folder goes at the end of the test.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_FALSE(PreferenceStore::HasCurrent());
}

TEST(PreferenceStore, CurrentOpensTheDefaultUnderTheDataDirectory) {
    TempDir dir;
    engine::SetDataDirectory(dir.path / "data");
    // Without a current store, the next call to Current opens one under the data directory set
    // above. A store left from before would be used instead.
    PreferenceStore::SetCurrent(nullptr);
    PreferenceStore::Current().SetString("saveKey", "x");
    EXPECT_TRUE(fs::exists(dir.path / "data" / "prefs.sqlite"));
    PreferenceStore::SetCurrent(nullptr);
    // An empty path removes the override.
    engine::SetDataDirectory({});
}

// Saves both variables before a test and restores them after it, so tests may change them freely.
class DataDirectoryEnv : public ::testing::Test {
protected:
    void SetUp() override {
        SaveVar("XDG_DATA_HOME", xdg, hadXdg);
        SaveVar("HOME", home, hadHome);
        engine::SetDataDirectory({});
    }
    void TearDown() override {
        RestoreVar("XDG_DATA_HOME", xdg, hadXdg);
        RestoreVar("HOME", home, hadHome);
        engine::SetDataDirectory({});
    }
    static void SaveVar(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        // Unset and set-but-empty are different states, so the flag is kept beside the value. The
        // text is copied because a later setenv may invalidate the pointer from getenv.
        had = v != nullptr;
        value = had ? v : "";
    }
    static void RestoreVar(const char* name, const std::string& value, bool had) {
        if (had) {
            setenv(name, value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::string xdg, home;
    bool hadXdg = false, hadHome = false;
};

TEST_F(DataDirectoryEnv, UsesXdgDataHome) {
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / "millstead");
    // Asking for the path creates nothing; DataDirectory below returns the same path and makes the
    // folder.
    EXPECT_FALSE(fs::exists(dir.path / "millstead"));
    EXPECT_EQ(engine::DataDirectory(), dir.path / "millstead");
    EXPECT_TRUE(fs::is_directory(dir.path / "millstead"));
}

TEST_F(DataDirectoryEnv, FallsBackToHome) {
    TempDir dir;
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", dir.path.c_str(), 1);
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / ".local" / "share" / "millstead");
    // An empty value and, further down, a relative one count as unset, so both fall back to the
    // home folder.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / ".local" / "share" / "millstead");
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / ".local" / "share" / "millstead");
}

TEST_F(DataDirectoryEnv, OverrideWinsAndIsCreatedOnDemand) {
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    engine::SetDataDirectory(dir.path / "flag" / "nested");
    // The override is used as given, without the "millstead" folder that is added to the
    // environment's path.
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / "flag" / "nested");
    EXPECT_FALSE(fs::exists(dir.path / "flag"));
    EXPECT_TRUE(fs::is_directory(engine::DataDirectory()));
    engine::SetDataDirectory({});
    EXPECT_EQ(engine::DataDirectoryPath(), dir.path / "millstead");
}

} // namespace

namespace {

// No shared-memory file: a "-shm" that could not be opened or written (here
// a folder in its place) used to fail the store or, mapped, kill the game
// with SIGBUS; now it is never touched.
TEST(PreferenceStore, UsesNoSharedMemoryFile) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.SetString("saveKey", "one");
        EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite-shm"));
    }
    fs::create_directory(dir.path / "prefs.sqlite-shm");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("saveKey"), "one");
    store.SetString("saveKey", "two");
    EXPECT_EQ(store.GetString("saveKey"), "two");
}

// Thousands of saves of a record-sized text keep the log near its limit
// (it grew to 4 MB before a checkpoint), and the last one is what reopens.
TEST(PreferenceStore, TheLogStaysSmall) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    std::uintmax_t largest = 0;
    {
        PreferenceStore store(file);
        for (int save = 0; save < 3000; ++save) {
            store.SetString("saveKey", RandomBytes(400, static_cast<unsigned>(save)) + std::to_string(save));
            largest = std::max(largest, fs::file_size(dir.path / "prefs.sqlite-wal"));
        }
    }
    EXPECT_LE(largest, static_cast<std::uintmax_t>(PreferenceStore::WalSizeLimit + 64 * 1024));
    EXPECT_EQ(PreferenceStore(file).GetString("saveKey"), RandomBytes(400, 2999) + "2999");
}

// A child process in a mount namespace of its own (so nothing leaks to the
// machine) mounts a tmpfs of `kilobytes` on `where`; returns false when the
// system does not allow it.
bool MountSmallFileSystem(const fs::path& where, int kilobytes) {
    if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    return mount("tmpfs", where.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// Writes `file` until its file system is full.
void FillUp(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

// On a file system of 512 KB or 1 MB, saving goes on for good (the log no
// longer outgrows it); with the disk filled up saves fail, lose nothing, and
// work again once room comes back.
TEST(PreferenceStore, SavesGoOnOnASmallFileSystemAndRecoverWhenRoomComesBack) {
    for (const int kilobytes : {512, 1024}) {
        TempDir dir;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            std::string said;
            if (!MountSmallFileSystem(dir.path, kilobytes)) {
                _exit(77);
            }
            try {
                const fs::path file = dir.path / "prefs.sqlite";
                auto store = std::make_unique<PreferenceStore>(file);
                for (int save = 0; save < 3000 && said.empty(); ++save) {
                    try {
                        store->SetString("saveKey", RandomBytes(300, 1) + std::to_string(save));
                    } catch (const StorageError& error) {
                        said = "save " + std::to_string(save) + " failed: " + error.what();
                    }
                }
                // A full disk: a save may fail (and is then retried), but
                // the store always holds the last save that did not.
                std::string lastGood = store->GetString("saveKey");
                FillUp(dir.path / "filler");
                for (int save = 0; save < 50; ++save) {
                    const std::string text = RandomBytes(300, 2) + std::to_string(save);
                    try {
                        store->SetString("saveKey", text);
                        lastGood = text;
                    } catch (const StorageError&) {
                    }
                }
                if (store->GetString("saveKey") != lastGood) {
                    said += "; a full disk lost a save";
                }
                fs::remove(dir.path / "filler");
                store->SetString("saveKey", "after the disk had room again");
                store.reset();
                if (PreferenceStore(file).GetString("saveKey") != "after the disk had room again") {
                    said += "; the save after room came back was lost";
                }
            } catch (const std::exception& error) {
                said += std::string("; ") + error.what();
            }
            [[maybe_unused]] const ssize_t n = write(pipeEnds[1], said.data(), said.size());
            _exit(0);
        }
        close(pipeEnds[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<size_t>(n));
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << kilobytes << " KB: the child died of signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == 77) {
            GTEST_SKIP() << "this system does not let a test mount a small file system";
        }
        EXPECT_EQ(said, "") << kilobytes << " KB";
    }
}

// Frame writes, with either writer: the thread one of native builds and the
// inline one of builds without threads.
class FrameWrites : public testing::TestWithParam<engine::StoreWriter::Kind> {
protected:
    TempDir dir;
    fs::path File() const { return dir.path / "prefs.sqlite"; }
    std::unique_ptr<PreferenceStore> Open() {
        auto store = std::make_unique<PreferenceStore>(File(), GetParam());
        store->SetFrameWrites(true);
        return store;
    }
};

TEST_P(FrameWrites, ReadsSeeWritesBeforeTheyReachTheDiskAndAFrameIsOneTransaction) {
    {
        auto store = Open();
        store->SetString("gone", "x");
        store->SetInt("kind", 1);
        store->EndFrame();
        store->Flush();
        const uint64_t writesBefore = engine::DataWriteCount();
        for (int save = 1; save <= 5; ++save) {
            store->SetString("saveKey", "save " + std::to_string(save));
        }
        store->DeleteKey("gone");
        store->SetString("kind", "text now");
        // Queued: read as written.
        EXPECT_EQ(store->GetString("saveKey"), "save 5");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("kind", -1), -1);
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"kind", "saveKey"}));
        store->EndFrame();
        // Handed over, maybe still being written: read the same.
        EXPECT_EQ(store->GetString("saveKey"), "save 5");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetString("kind"), "text now");
        store->Flush();
        // Five saves of one key, a deletion and a change of kind: three writes.
        EXPECT_EQ(engine::DataWriteCount() - writesBefore, 3u);
        store->SetString("saveKey", "queued at the end");
        // The store's end writes what is still queued.
    }
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetString("saveKey"), "queued at the end");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetString("kind"), "text now");
}

TEST_P(FrameWrites, AFailedFrameLeavesTheDiskAsItWasAndIsToldAFrameLater) {
    auto store = Open();
    std::vector<engine::BatchOutcome> told;
    const auto listener = std::make_shared<const PreferenceStore::CommitListener>(
        [&told](const engine::BatchOutcome& outcome) { told.push_back(outcome); });
    store->AddCommitListener(listener);
    store->SetString("saveKey", "first");
    store->Flush();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].failure.empty()) << told[0].failure;
    {
        testsupport::ScopedStorageFault full(testsupport::StorageFault::DiskFull);
        store->SetString("saveKey", "second"); // queued: no throw
        store->SetInt("other", 1);
        store->EndFrame();
        store->Flush();
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].keys, (std::vector<std::string>{"other", "saveKey"}));
    EXPECT_EQ(told[1].cause, "the disk is full");
    EXPECT_NE(told[1].failure.find("cannot write keys \"other\", \"saveKey\""), std::string::npos)
        << told[1].failure;
    EXPECT_EQ(store->WriteFailures(), 1);
    EXPECT_EQ(store->LastWriteFailure(), told[1].failure);
    // Nothing of the failed frame is read back.
    EXPECT_EQ(store->GetString("saveKey"), "first");
    EXPECT_FALSE(store->HasKey("other"));
    store->SetString("saveKey", "third");
    store->EndFrame();
    store->Flush();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[2].failure.empty());
    store.reset();
    EXPECT_EQ(PreferenceStore(File()).GetString("saveKey"), "third");
}

TEST_P(FrameWrites, TurnedOffTheyAreWrittenAndWritesAreImmediateAgain) {
    auto store = Open();
    store->SetString("a", "queued");
    store->SetFrameWrites(false);
    // Immediate again: a failure throws at the call.
    {
        testsupport::ScopedStorageFault full(testsupport::StorageFault::DiskFull);
        EXPECT_THROW(store->SetString("b", "x"), StorageError);
    }
    store.reset();
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetString("a"), "queued");
    EXPECT_FALSE(reopened.HasKey("b"));
}

INSTANTIATE_TEST_SUITE_P(Writers, FrameWrites,
                         testing::Values(engine::StoreWriter::Kind::Inline,
                                         engine::StoreWriter::Kind::Thread),
                         [](const testing::TestParamInfo<engine::StoreWriter::Kind>& info) {
                             return info.param == engine::StoreWriter::Kind::Inline ? std::string("Inline")
                                                                                    : std::string("Thread");
                         });

} // namespace
