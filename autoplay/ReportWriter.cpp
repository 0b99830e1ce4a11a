#include "autoplay/ReportWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace autoplay {
namespace {

// Times in the summary are rounded to milliseconds so the file reads well and
// stays byte-identical between runs.
double Ms(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// Makes text fit for HTML content and for quoted attributes. It goes through the input once,
// character by character, so the ampersands it writes are not escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Fixed notation keeps large or tiny values out of exponent form, and the digit count is what
// follows the point: 12.34 gives 12.3 by default and 12 with no digits.
std::string Fixed(double v, int digits = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

constexpr int PlotWidth = 900;

// A generous guess at a sans-serif label's width, so that nothing is cut off.
double TextWidth(const std::string& text, int fontSize) {
    return static_cast<double>(text.size()) * fontSize * 0.62;
}

constexpr std::array<const char*, ActivityCount> ActivityColours{
    "#4a90d9", "#8b5a2b", "#5cb85c", "#c9a227", "#9b59b6", "#e67e22", "#16a085", "#95a5a6", "#d9534f"};

double Duration(const MissionRecord& m, const PlayLog& log) {
    return m.end.value_or(log.Totals().time) - m.start;
}

std::string MissionLabel(const MissionRecord& m) {
    return std::to_string(m.index + 1) + ". " + m.text;
}

// Left room for the widest mission label.
int LabelWidth(const PlayLog& log, int fontSize) {
    double widest = 100;
    for (const MissionRecord& m : log.Missions()) {
        widest = std::max(widest, TextWidth(MissionLabel(m), fontSize));
    }
    return static_cast<int>(std::ceil(widest)) + 10;
}
constexpr int PlotHeight = 220;
constexpr int Margin = 40;

// Points are pairs of seconds and value. The colour goes into the SVG unescaped, so it has to be a
// plain CSS colour; the name is escaped.
struct Series {
    std::string name;
    std::string colour;
    std::vector<std::pair<double, double>> points;
};

std::string LinePlot(const std::string& title, const std::vector<Series>& series, double tMax,
                     bool zeroLine) {
    double lo = 0, hi = 1;
    for (const Series& s : series) {
        for (const auto& [t, v] : s.points) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    tMax = std::max(tMax, 1.0);
    auto x = [&](double t) { return Margin + t / tMax * (PlotWidth - 2 * Margin); };
    auto y = [&](double v) { return PlotHeight - Margin + (lo - v) / (hi - lo) * (PlotHeight - 2 * Margin); };
    std::ostringstream svg;
    svg << "<h2>" << Escape(title) << "</h2>\n<svg width=\"" << PlotWidth << "\" height=\"" << PlotHeight
        << "\" viewBox=\"0 0 " << PlotWidth << ' ' << PlotHeight << "\">\n";
    svg << "<rect x=\"0\" y=\"0\" width=\"" << PlotWidth << "\" height=\"" << PlotHeight
        << "\" fill=\"#fafafa\"/>\n";
    svg << "<line x1=\"" << Margin << "\" y1=\"" << y(lo) << "\" x2=\"" << PlotWidth - Margin << "\" y2=\""
        << y(lo) << "\" stroke=\"#999\"/>\n";
    if (zeroLine && lo < 0) {
        svg << "<line x1=\"" << Margin << "\" y1=\"" << y(0) << "\" x2=\"" << PlotWidth - Margin << "\" y2=\""
            << y(0) << "\" stroke=\"#c33\" stroke-dasharray=\"4 3\"/>\n";
    }
    svg << "<text x=\"4\" y=\"" << y(hi) + 4 << "\" font-size=\"11\">" << Fixed(hi, 0) << "</text>\n";
    svg << "<text x=\"4\" y=\"" << y(lo) + 4 << "\" font-size=\"11\">" << Fixed(lo, 0) << "</text>\n";
    for (int minute = 0; minute * 60 <= tMax; minute += std::max(1, static_cast<int>(tMax / 60 / 10))) {
        svg << "<text x=\"" << x(minute * 60) - 6 << "\" y=\"" << PlotHeight - Margin + 16
            << "\" font-size=\"11\">" << minute << "m</text>\n";
    }
    double legend = Margin + 10;
    for (const Series& s : series) {
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.5\" points=\"";
        for (const auto& [t, v] : s.points) {
            svg << Fixed(x(t)) << ',' << Fixed(y(v)) << ' ';
        }
        svg << "\"/>\n<text x=\"" << Fixed(legend) << "\" y=\"14\" font-size=\"12\" fill=\"" << s.colour
            << "\">" << Escape(s.name) << "</text>\n";
        legend += TextWidth(s.name, 12) + 20;
    }
    svg << "</svg>\n";
    return svg.str();
}

std::string MissionBars(const PlayLog& log, double tMax) {
    const auto& missions = log.Missions();
    const int rowHeight = 18;
    const int labelWidth = LabelWidth(log, 11);
    const int width = std::max(PlotWidth, labelWidth + 400);
    const int height = static_cast<int>(missions.size()) * rowHeight + 30;
    tMax = std::max(tMax, 1.0);
    // Room at the right for the duration after the last bar.
    auto x = [&](double t) { return labelWidth + t / tMax * (width - labelWidth - 50); };
    std::ostringstream svg;
    svg << "<h2>Missions on the time axis</h2>\n<svg width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
    int row = 0;
    for (const MissionRecord& m : missions) {
        const double duration = Duration(m, log);
        const double end = m.start + duration;
        const char* colour = duration > 240 ? "#d9534f" : duration > 120 ? "#f0ad4e" : "#5cb85c";
        const int top = row * rowHeight + 4;
        svg << "<text x=\"4\" y=\"" << top + 12 << "\" font-size=\"11\">" << Escape(MissionLabel(m))
            << "</text>\n";
        svg << "<rect x=\"" << Fixed(x(m.start)) << "\" y=\"" << top << "\" width=\""
            << Fixed(std::max(1.0, x(end) - x(m.start))) << "\" height=\"" << rowHeight - 4 << "\" fill=\""
            << colour << "\"><title>" << Escape(m.text) << ": " << Fixed(duration) << " s</title></rect>\n";
        svg << "<text x=\"" << Fixed(x(end) + 3) << "\" y=\"" << top + 12 << "\" font-size=\"10\">"
            << Fixed(duration, 0) << " s</text>\n";
        ++row;
    }
    svg << "</svg>\n";
    return svg.str();
}

// Each mission's duration split by what the bot was doing, stacked; its trips beside it.
std::string MissionSplits(const PlayLog& log) {
    const auto& missions = log.Missions();
    const int rowHeight = 18;
    const int labelWidth = LabelWidth(log, 11);
    const int width = std::max(PlotWidth, labelWidth + 400);
    const int barsWidth = width - labelWidth - 130;
    const int height = static_cast<int>(missions.size()) * rowHeight + 40;
    double longest = 1;
    for (const MissionRecord& m : missions) {
        longest = std::max(longest, Duration(m, log));
    }
    std::ostringstream svg;
    svg << "<h2 id=\"mission-split\">Time split per mission</h2>\n<svg width=\"" << width << "\" height=\""
        << height << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
    double legend = 4;
    for (int i = 0; i < ActivityCount; ++i) {
        const std::string name = ActivityName(static_cast<Activity>(i));
        svg << "<rect x=\"" << Fixed(legend) << "\" y=\"4\" width=\"10\" height=\"10\" fill=\""
            << ActivityColours[static_cast<size_t>(i)] << "\"/><text x=\"" << Fixed(legend + 14)
            << "\" y=\"13\" font-size=\"11\">" << name << "</text>\n";
        legend += TextWidth(name, 11) + 30;
    }
    int row = 0;
    for (const MissionRecord& m : missions) {
        const int top = row * rowHeight + 26;
        svg << "<text x=\"4\" y=\"" << top + 12 << "\" font-size=\"11\">" << Escape(MissionLabel(m))
            << "</text>\n";
        double left = labelWidth;
        for (int i = 0; i < ActivityCount; ++i) {
            const double v = m.split[static_cast<size_t>(i)];
            if (v <= 0) {
                continue;
            }
            const double w = v / longest * barsWidth;
            svg << "<rect x=\"" << Fixed(left) << "\" y=\"" << top << "\" width=\"" << Fixed(w, 2)
                << "\" height=\"" << rowHeight - 4 << "\" fill=\"" << ActivityColours[static_cast<size_t>(i)]
                << "\"><title>" << ActivityName(static_cast<Activity>(i)) << ": " << Fixed(v)
                << " s</title></rect>\n";
            left += w;
        }
        svg << "<text x=\"" << Fixed(left + 4) << "\" y=\"" << top + 12 << "\" font-size=\"10\">"
            << Fixed(Duration(m, log), 0) << " s, " << m.roundTrips << " trips</text>\n";
        ++row;
    }
    svg << "</svg>\n";
    return svg.str();
}

std::string IncomeBySource(const PlayTotals& totals) {
    const std::array<std::pair<const char*, long long>, 3> sources{
        {{"piles", totals.income.piles}, {"rewards", totals.income.rewards}, {"sales", totals.income.sales}}};
    std::ostringstream html;
    html << "<h2 id=\"income\">Income by "
            "source</h2>\n<table><tr><th>source</th><th>money</th><th>share</th></tr>\n";
    for (const auto& [name, amount] : sources) {
        const double share = totals.moneyEarned > 0
                                 ? static_cast<double>(amount) / static_cast<double>(totals.moneyEarned) * 100
                                 : 0;
        html << "<tr><td>" << name << "</td><td class=\"income\">" << amount << "</td><td>" << Fixed(share, 0)
             << "%</td></tr>\n";
    }
    html << "<tr><th>earned</th><th>" << totals.moneyEarned << "</th><th></th></tr>\n</table>\n";
    return html.str();
}

std::string WaitReasons(const PlayLog& log) {
    struct Reason {
        double seconds = 0;
        double longest = 0;
        std::string where; // the mission that waited longest for it
    };
    std::map<std::string, Reason> reasons;
    for (const MissionRecord& m : log.Missions()) {
        for (const auto& [why, seconds] : m.waits) {
            Reason& r = reasons[why];
            r.seconds += seconds;
            if (seconds > r.longest) {
                r.longest = seconds;
                r.where = MissionLabel(m);
            }
        }
    }
    std::vector<std::pair<std::string, Reason>> sorted(reasons.begin(), reasons.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    std::ostringstream html;
    html << "<h2 id=\"waits\">Why the bot waited</h2>\n<table><tr><th>reason</th><th>seconds</th><th>most in "
            "mission</th><th>seconds there</th></tr>\n";
    for (const auto& [why, r] : sorted) {
        html << "<tr><td>" << Escape(why) << "</td><td>" << Fixed(r.seconds) << "</td><td>" << Escape(r.where)
             << "</td><td>" << Fixed(r.longest) << "</td></tr>\n";
    }
    html << "</table>\n";
    return html.str();
}

std::string SplitBars(const PlayTotals& totals) {
    const int rowHeight = 20;
    const int height = ActivityCount * rowHeight + 10;
    // Bars are scaled to the longest activity, which gets the full 650. Starting at 1 avoids
    // dividing by zero when no time was logged.
    double most = 1;
    for (double v : totals.split) {
        most = std::max(most, v);
    }
    std::ostringstream svg;
    svg << "<h2>Where the time goes</h2>\n<svg width=\"" << PlotWidth << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << PlotWidth << ' ' << height << "\">\n";
    for (int i = 0; i < ActivityCount; ++i) {
        const double v = totals.split[static_cast<size_t>(i)];
        const int top = i * rowHeight + 4;
        // The percentage is of the whole time, unlike the bar's length: with 30 s of 120 s and a
        // longest activity of 60 s, the bar is 325 wide and labelled 25%.
        const double share = totals.time > 0 ? v / totals.time * 100 : 0;
        svg << "<text x=\"4\" y=\"" << top + 13 << "\" font-size=\"12\">"
            << ActivityName(static_cast<Activity>(i)) << "</text>\n<rect x=\"100\" y=\"" << top
            << "\" width=\"" << Fixed(v / most * 650) << "\" height=\"" << rowHeight - 5
            << "\" fill=\"#337ab7\"/>\n<text x=\"" << Fixed(106 + v / most * 650) << "\" y=\"" << top + 13
            << "\" font-size=\"11\">" << Fixed(v, 0) << " s (" << Fixed(share, 0) << "%)</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps line ends as written, so the bytes are the same on every platform. A file
    // that failed to open also fails the write below, so one check covers both.
    std::ofstream out(file, std::ios::binary);
    if (!(out << text)) {
        throw std::runtime_error(file.string() + ": cannot write the report");
    }
}

nlohmann::json SplitJson(const std::array<double, ActivityCount>& split) {
    nlohmann::json out;
    for (int i = 0; i < ActivityCount; ++i) {
        out[ActivityName(static_cast<Activity>(i))] = Ms(split[static_cast<size_t>(i)]);
    }
    return out;
}

} // namespace

nlohmann::json Summary(const PlayLog& log, const std::string& failure) {
    nlohmann::json missions = nlohmann::json::array();
    for (const MissionRecord& m : log.Missions()) {
        nlohmann::json entry{{"index", m.index},
                             {"text", m.text},
                             {"kind", m.kind},
                             {"start", Ms(m.start)},
                             {"reward", m.reward},
                             {"roundTrips", m.roundTrips},
                             {"longestIdle", Ms(m.longestIdle)},
                             {"idleFlag", m.longestIdle > IdleFlagSeconds}};
        entry["timeSplit"] = SplitJson(m.split);
        nlohmann::json waits = nlohmann::json::object();
        for (const auto& [why, seconds] : m.waits) {
            waits[why] = Ms(seconds);
        }
        entry["waits"] = waits;
        if (m.end) {
            entry["end"] = Ms(*m.end);
            entry["duration"] = Ms(*m.end - m.start);
        } else {
            entry["end"] = nullptr;
            entry["duration"] = nullptr;
        }
        missions.push_back(entry);
    }
    const PlayTotals& t = log.Totals();
    const nlohmann::json split = SplitJson(t.split);
    return {
        {"finished", failure.empty()},
        {"failure", failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(failure)},
        {"missionsClaimed", log.MissionIndex()},
        {"strategy", log.Strategy()},
        {"missions", missions},
        {"totals",
         {{"time", Ms(t.time)},
          {"moneyEarned", t.moneyEarned},
          {"moneySpent", t.moneySpent},
          {"income", {{"piles", t.income.piles}, {"rewards", t.income.rewards}, {"sales", t.income.sales}}},
          {"woodMined", t.woodMined},
          {"stoneMined", t.stoneMined},
          {"helpersBought", t.helpersBought},
          {"upgradesBought", t.upgradesBought},
          {"moneyOnHand", t.moneyOnHand},
          {"distanceWalked", Ms(t.distance)},
          {"timeSplit", split}}}};
}

std::string TimelineCsv(const PlayLog& log) {
    std::ostringstream csv;
    csv << "second,money,wood,stone,energy,capacity,mission,helpers,need,supply,demand\n";
    for (const TimelineRow& r : log.Timeline()) {
        csv << r.second << ',' << r.money << ',' << r.wood << ',' << r.stone << ',' << r.energy << ','
            << r.capacity << ',' << r.mission << ',' << r.helpers << ',' << r.need << ',' << r.supply << ','
            << r.demand << '\n';
    }
    return csv.str();
}

std::string ReportHtml(const PlayLog& log, const std::string& failure) {
    const double tMax = log.Totals().time;
    Series money{"money on hand", "#c9a227", {}}, need{"money the mission still needs", "#c33", {}};
    Series wood{"wood", "#8b5a2b", {}}, stone{"stone", "#777", {}};
    Series energy{"balance", "#2a7ab0", {}}, supply{"supply (mills)", "#5cb85c", {}},
        demand{"demand (buildings)", "#d9534f", {}};
    for (const TimelineRow& r : log.Timeline()) {
        money.points.emplace_back(r.second, r.money);
        need.points.emplace_back(r.second, r.need);
        wood.points.emplace_back(r.second, r.wood);
        stone.points.emplace_back(r.second, r.stone);
        energy.points.emplace_back(r.second, r.energy);
        supply.points.emplace_back(r.second, r.supply);
        demand.points.emplace_back(r.second, r.demand);
    }
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Millstead autoplay report</title>\n"
         << "<style>body{font-family:sans-serif;margin:20px;color:#222}h2{font-size:16px;margin-top:24px}"
         << "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;font-size:13px}"
         << ".fail{color:#b00}</style></head><body>\n<h1>Millstead autoplay report</h1>\n";
    html << "<p>" << log.MissionIndex() << " missions claimed in " << Fixed(tMax / 60, 1)
         << " simulated minutes";
    if (!log.Strategy().empty()) {
        html << ", spending by the " << Escape(log.Strategy()) << " strategy";
    }
    html << ".</p>\n";
    for (const MissionRecord& m : log.Missions()) {
        if (m.longestIdle > IdleFlagSeconds) {
            html << "<p class=\"fail\">Mission " << m.index + 1 << " (" << Escape(m.text) << ") has "
                 << Fixed(m.longestIdle, 0)
                 << " s in a row in which the player's input changes nothing.</p>\n";
        }
    }
    if (!failure.empty()) {
        html << "<p class=\"fail\">Stopped: " << Escape(failure) << "</p>\n";
    }
    html << LinePlot("Money on hand against the mission's money price", {money, need}, tMax, false);
    html << LinePlot("Wood and stone held", {wood, stone}, tMax, false);
    html << LinePlot("Energy demand against supply", {supply, demand, energy}, tMax, true);
    html << IncomeBySource(log.Totals());
    html << MissionBars(log, tMax);
    html << MissionSplits(log);
    html << SplitBars(log.Totals());
    html << WaitReasons(log);
    html << "<h2>Missions</h2>\n<table><tr><th>#</th><th>mission</th><th>kind</th><th>start "
            "(s)</th><th>duration "
            "(s)</th><th>round trips</th><th>reward</th><th>longest idle (s)</th></tr>\n";
    for (const MissionRecord& m : log.Missions()) {
        html << "<tr><td>" << m.index + 1 << "</td><td>" << Escape(m.text) << "</td><td>" << Escape(m.kind)
             << "</td><td>" << Fixed(m.start) << "</td><td>" << (m.end ? Fixed(*m.end - m.start) : "-")
             << "</td><td>" << m.roundTrips << "</td><td>" << m.reward << "</td><td"
             << (m.longestIdle > IdleFlagSeconds ? " style=\"color:#d9534f;font-weight:bold\"" : "") << ">"
             << Fixed(m.longestIdle) << (m.longestIdle > IdleFlagSeconds ? " (over 30 s)" : "")
             << "</td></tr>\n";
    }
    html << "</table>\n</body></html>\n";
    return html.str();
}

namespace {

void MakeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        throw std::runtime_error(dir.string() + ": cannot make the report folder: " + ec.message());
    }
}

} // namespace

nlohmann::json StrategiesSummary(const std::vector<StrategyRun>& runs) {
    nlohmann::json out = nlohmann::json::array();
    for (const StrategyRun& run : runs) {
        const PlayTotals& t = run.log->Totals();
        nlohmann::json durations = nlohmann::json::array();
        for (const MissionRecord& m : run.log->Missions()) {
            durations.push_back(m.end ? nlohmann::json(Ms(*m.end - m.start)) : nlohmann::json(nullptr));
        }
        out.push_back(
            {{"strategy", run.name},
             {"finished", run.failure.empty()},
             {"missionsClaimed", run.log->MissionIndex()},
             {"time", Ms(t.time)},
             {"moneyOnHand", t.moneyOnHand},
             {"moneyEarned", t.moneyEarned},
             {"moneySpent", t.moneySpent},
             {"income",
              {{"piles", t.income.piles}, {"rewards", t.income.rewards}, {"sales", t.income.sales}}},
             {"helpersBought", t.helpersBought},
             {"upgradesBought", t.upgradesBought},
             {"timeSplit", SplitJson(t.split)},
             {"missionDurations", durations}});
    }
    return {{"strategies", out}};
}

namespace {

// One row per figure, one column per strategy.
void StrategyTotalsTable(std::ostringstream& html, const std::vector<StrategyRun>& runs) {
    const auto row = [&](const std::string& label, auto value) {
        html << "<tr><th>" << label << "</th>";
        for (const StrategyRun& run : runs) {
            html << "<td>" << value(run) << "</td>";
        }
        html << "</tr>\n";
    };
    html << "<table id=\"totals\">\n<tr><th></th>";
    for (const StrategyRun& run : runs) {
        html << "<th><a href=\"" << Escape(run.name) << "/report.html\">" << Escape(run.name) << "</a></th>";
    }
    html << "</tr>\n";
    row("chain (minutes)", [](const StrategyRun& r) {
        return (r.failure.empty() ? "" : "stopped at ") + Fixed(r.log->Totals().time / 60, 1);
    });
    row("missions claimed", [](const StrategyRun& r) { return std::to_string(r.log->MissionIndex()); });
    row("money on hand at the end",
        [](const StrategyRun& r) { return std::to_string(r.log->Totals().moneyOnHand); });
    row("money earned", [](const StrategyRun& r) { return std::to_string(r.log->Totals().moneyEarned); });
    row("&nbsp;&nbsp;from piles",
        [](const StrategyRun& r) { return std::to_string(r.log->Totals().income.piles); });
    row("&nbsp;&nbsp;from rewards",
        [](const StrategyRun& r) { return std::to_string(r.log->Totals().income.rewards); });
    row("&nbsp;&nbsp;from sales",
        [](const StrategyRun& r) { return std::to_string(r.log->Totals().income.sales); });
    row("money spent", [](const StrategyRun& r) { return std::to_string(r.log->Totals().moneySpent); });
    row("helpers bought", [](const StrategyRun& r) { return std::to_string(r.log->Totals().helpersBought); });
    row("upgrade levels bought",
        [](const StrategyRun& r) { return std::to_string(r.log->Totals().upgradesBought); });
    for (int i = 0; i < ActivityCount; ++i) {
        const auto activity = static_cast<size_t>(i);
        row(std::string(ActivityName(static_cast<Activity>(i))) + " (minutes)",
            [activity](const StrategyRun& r) { return Fixed(r.log->Totals().split[activity] / 60, 1); });
    }
    html << "</table>\n";
}

// One row per mission of the longest run, its seconds in each strategy.
void StrategyMissionsTable(std::ostringstream& html, const std::vector<StrategyRun>& runs) {
    html << "<h2>Seconds per mission</h2>\n<table id=\"missions\">\n<tr><th>#</th><th>mission</th>";
    size_t longest = 0;
    for (const StrategyRun& run : runs) {
        html << "<th>" << Escape(run.name) << "</th>";
        longest = std::max(longest, run.log->Missions().size());
    }
    html << "</tr>\n";
    for (size_t i = 0; i < longest; ++i) {
        std::string text;
        for (const StrategyRun& run : runs) {
            if (i < run.log->Missions().size()) {
                text = run.log->Missions()[i].text;
            }
        }
        html << "<tr><td>" << i + 1 << "</td><td style=\"text-align:left\">" << Escape(text) << "</td>";
        for (const StrategyRun& run : runs) {
            const auto& missions = run.log->Missions();
            const MissionRecord* m = i < missions.size() ? &missions[i] : nullptr;
            html << "<td>" << (m != nullptr && m->end ? Fixed(*m->end - m->start) : "-") << "</td>";
        }
        html << "</tr>\n";
    }
    html << "</table>\n";
}

} // namespace

std::string StrategiesHtml(const std::vector<StrategyRun>& runs) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Millstead autoplay "
            "strategies</title>\n"
         << "<style>body{font-family:sans-serif;margin:20px;color:#222}h2{font-size:16px;margin-top:24px}"
         << "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;font-size:13px}"
         << "td{text-align:right}.fail{color:#b00}</style></head><body>\n<h1>Strategies side by side</h1>\n";
    StrategyTotalsTable(html, runs);
    StrategyMissionsTable(html, runs);
    html << "</body></html>\n";
    return html.str();
}

void WriteStrategies(const std::filesystem::path& dir, const std::vector<StrategyRun>& runs) {
    MakeFolder(dir);
    WriteFile(dir / "strategies.json", StrategiesSummary(runs).dump(2) + "\n");
    WriteFile(dir / "strategies.html", StrategiesHtml(runs));
}

void WriteReport(const std::filesystem::path& dir, const PlayLog& log, const std::string& failure) {
    MakeFolder(dir);
    WriteFile(dir / "summary.json", Summary(log, failure).dump(2) + "\n");
    WriteFile(dir / "timeline.csv", TimelineCsv(log));
    WriteFile(dir / "report.html", ReportHtml(log, failure));
}

} // namespace autoplay
