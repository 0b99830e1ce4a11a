#pragma once
// One game per data folder. Two games saving to the same store would each
// write its own record over the other's, so a game holds an OS lock on
// "<folder>/millstead.lock" while it runs. The system frees the lock when the
// process ends in any way, so a crash never leaves the folder locked.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolderLock {
public:
    // Takes the folder for this process, writing `owner` (what this run is)
    // into the lock file for whoever comes next. Throws StorageError naming
    // the folder and the game that holds it when another process has it.
    // A folder where no lock file can be made is not locked: the store
    // reports that place's own fault when it opens.
    DataFolderLock(std::filesystem::path folder, std::string_view owner);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* FileName = "millstead.lock";

private:
    std::filesystem::path folder;
    int fd = -1;
};

} // namespace engine
