#pragma once
// Report writing: summary.json, timeline.csv and a self-contained
// report.html with SVG plots, from a PlayLog.
#include "autoplay/PlayLog.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace autoplay {

nlohmann::json Summary(const PlayLog& log, const std::string& failure);
std::string TimelineCsv(const PlayLog& log);
std::string ReportHtml(const PlayLog& log, const std::string& failure);

// Writes the three files into `dir` (made if missing); throws std::runtime_error naming a file it cannot
// write.
void WriteReport(const std::filesystem::path& dir, const PlayLog& log, const std::string& failure);

// One strategy's run of the chain, for the page that sets the runs side by side.
struct StrategyRun {
    std::string name;
    const PlayLog* log = nullptr;
    std::string failure;
};
nlohmann::json StrategiesSummary(const std::vector<StrategyRun>& runs);
std::string StrategiesHtml(const std::vector<StrategyRun>& runs);
// Writes strategies.json and strategies.html into `dir`; each run's own report is in dir/NAME.
void WriteStrategies(const std::filesystem::path& dir, const std::vector<StrategyRun>& runs);

} // namespace autoplay
