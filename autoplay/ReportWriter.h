#pragma once
// Report writing: summary.json, timeline.csv and a self-contained
// report.html with SVG plots, from a PlayLog.
#include "autoplay/PlayLog.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace autoplay {

nlohmann::json Summary(const PlayLog& log, const std::string& failure);
std::string TimelineCsv(const PlayLog& log);
std::string ReportHtml(const PlayLog& log, const std::string& failure);

// Writes the three files into `dir` (made if missing); throws std::runtime_error naming a file it cannot
// write.
void WriteReport(const std::filesystem::path& dir, const PlayLog& log, const std::string& failure);

} // namespace autoplay
