#include "engine/storage/DataFolderLock.h"

#include "engine/storage/PreferenceStore.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#if !defined(__wasi__)
#include <sys/file.h>
#endif

namespace engine {
namespace {

#if !defined(__wasi__)
std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}
#endif

} // namespace

DataFolderLock::DataFolderLock(std::filesystem::path where, std::string_view owner)
    : folder(std::move(where)) {
#if defined(__wasi__)
    // The browser gives each page its own folder; there is no second process.
    (void)owner;
#else
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FileName;
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A read-only folder still takes a lock on a lock file already there.
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = ReadAll(fd);
        close(fd);
        fd = -1;
        if (error != EWOULDBLOCK) {
            return;
        }
        const std::string what = "the data folder " + folder.string() + " is in use by another game (" +
                                 (holder.empty() ? std::string("a game that is starting") : holder) + ")";
        throw StorageError(what + "; close that game first, or give this one another folder with --data-dir",
                           what);
    }
    const std::string text =
        "process " + std::to_string(getpid()) + ": " + std::string(owner) + ", started " + UtcNow() + "\n";
    // Only a lock file we may write says who holds it.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
    }
#endif
}

DataFolderLock::~DataFolderLock() {
    // The file stays: removing it would let a third game lock a new file
    // while a second one still waits on the old one.
    if (fd >= 0) {
        close(fd);
    }
}

} // namespace engine
