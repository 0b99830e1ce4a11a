#pragma once
// Command-line options of the millstead executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Mode { Desktop, Headless, Events, Autoplay, Validate, BakeNavMesh, RenderSounds, Help };

struct Options {
    Mode mode = Mode::Desktop;
    std::string scene; // empty: build index 0
    std::optional<int> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string
        contentDir; // validate, bake-navmesh, render-sounds: the content folder (default: the built-in one)
    std::string outputDir; // render-sounds: where the WAV files go
    std::string inputFile;
    std::string dumpState; // a file, or "-" for standard output
    std::string logFile;
    std::string screenshot;
    // --screenshot-at: simulated seconds at which the window also takes a picture, in order.
    std::vector<double> screenshotTimes;
    bool profile = false;
    bool mute = false;
    // --render-scale: the window's 3D scene at this share of its resolution.
    float renderScale = 1;
    int width = 0;
    int height = 0;
    // autoplay
    std::string reportDir;
    std::string recordFile;
    std::optional<int> untilMission;
    std::optional<double> minutes;
    std::string strategy = "invest"; // a strategy's name, or "both"
};

// Throws UsageError with a message naming the bad argument.
Options ParseOptions(const std::vector<std::string>& args);
const char* Usage();
// How many frames a headless run lasts (60 when neither --frames nor
// --seconds is given); throws UsageError when that does not fit an int.
int HeadlessFrames(const Options& options);

struct UsageError {
    std::string message;
};

} // namespace app
