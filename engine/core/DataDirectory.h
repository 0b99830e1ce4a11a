#pragma once
// The user's data directory: where the preference store and the event log live.
// Default: $XDG_DATA_HOME/millstead, else $HOME/.local/share/millstead.
// The `--data-dir` flag overrides it with SetDataDirectory.
#include <cstdint>
#include <filesystem>

namespace engine {

// Overrides the data directory for the rest of the process; an empty path
// returns to the default.
void SetDataDirectory(const std::filesystem::path& path);

// The directory without creating it.
std::filesystem::path DataDirectoryPath();

// The directory, created (with its parents) when it does not exist yet.
// Throws std::filesystem::filesystem_error when it cannot be created.
std::filesystem::path DataDirectory();

// Writes into the data directory so far (a save, an event logged): the
// browser build stores its copy of the folder whenever the count moves.
void CountDataWrite();
uint64_t DataWriteCount();

} // namespace engine
