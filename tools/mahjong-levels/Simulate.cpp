// mahjong-levels simulate FILE... [--runs N] [--pace SECONDS] [--think SECONDS] [--seed S]
//                                 [--markdown] [--update-sources]
//
// Plays each level many times with a simulated player (SimulatedPlayer.h states the model)
// and reports the completion-time percentiles, how often a run needed a shuffle, and failures.
// FILE is a level source (.txt), a level file (.xml) or a folder of either. For sources it
// also proposes medal times by the medal rule (SimulationRule.h) with the source's own factor
// and slack, and --update-sources writes them into the sources' "times:" lines.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"
#include "engine/PlatformLog.h"
#include "engine/Random.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelSource.h"
#include "mahjong-levels/LevelSourceFiles.h"
#include "mahjong-levels/SimulatedPlayer.h"
#include "mahjong-levels/SimulationRule.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: mahjong-levels simulate FILE... [--runs N] [--pace SECONDS] [--think SECONDS]\n"
    "                               [--seed S] [--markdown] [--update-sources]\n"
    "  FILE              level sources (.txt), level files (.xml) or folders of them\n"
    "  --runs N          plays per level (default 200)\n"
    "  --pace SECONDS    fixed time of one move (default 2.5)\n"
    "  --think SECONDS   extra time per move for every free tile on the board (default 0.06)\n"
    "  --seed S          seed of the deals and of the player's choices (default 1)\n"
    "  --markdown        write the report as a Markdown table\n"
    "  --update-sources  write the proposed medal times into the sources' times: lines\n";

struct SimulateOptions {
    std::vector<std::string> inputs;
    std::int32_t runs = 200;
    PlayerModel model;
    std::uint32_t seed = 1;
    bool markdown = false;
    bool updateSources = false;
};

template <class T>
bool ParseNumber(const std::string& text, T& value) {
    std::istringstream stream(text);
    stream >> value;
    return stream && stream.eof();
}

std::optional<SimulateOptions> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
    SimulateOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--runs" || a == "--pace" || a == "--think" || a == "--seed";
        if (takesValue && i + 1 >= args.size()) {
            err << "simulate: " << a << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        bool ok = true;
        if (a == "--runs") {
            ok = ParseNumber(args[++i], o.runs) && o.runs > 0;
        } else if (a == "--pace") {
            ok = ParseNumber(args[++i], o.model.pace) && o.model.pace >= 0;
        } else if (a == "--think") {
            ok = ParseNumber(args[++i], o.model.thinkPerFreeTile) && o.model.thinkPerFreeTile >= 0;
        } else if (a == "--seed") {
            ok = ParseNumber(args[++i], o.seed);
        } else if (a == "--markdown") {
            o.markdown = true;
        } else if (a == "--update-sources") {
            o.updateSources = true;
        } else if (a.starts_with("--")) {
            err << "simulate: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        } else {
            o.inputs.push_back(a);
        }
        if (!ok) {
            err << "simulate: bad value for " << a << ": " << args[i] << "\n" << kUsage;
            return std::nullopt;
        }
    }
    if (o.inputs.empty()) {
        err << "simulate: no level given\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

struct LoadedLevel {
    fs::path file;
    PuzzleLevel level;
    std::optional<LevelSource> source;  // for .txt inputs
    std::string sourceText;
};

// Files named by the inputs: folders give their level sources, or their level files when they
// hold no sources.
std::vector<fs::path> ExpandInputs(const std::vector<std::string>& inputs,
                                   std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    for (const auto& input : inputs) {
        std::error_code ec;
        if (!fs::is_directory(input, ec)) {
            files.emplace_back(input);
            continue;
        }
        std::vector<fs::path> sources, xml;
        for (const auto& entry : fs::directory_iterator(input, ec)) {
            const auto name = entry.path().filename().string();
            if (IsLevelFileName(name, ".txt")) sources.push_back(entry.path());
            if (IsLevelFileName(name, ".xml")) xml.push_back(entry.path());
        }
        auto& chosen = sources.empty() ? xml : sources;
        if (chosen.empty()) problems.push_back(input + ": holds no level sources or level files");
        std::sort(chosen.begin(), chosen.end());
        files.insert(files.end(), chosen.begin(), chosen.end());
    }
    return files;
}

std::optional<LoadedLevel> Load(const fs::path& file, std::vector<std::string>& problems) {
    const auto text = ReadTextFile(file);
    if (!text) {
        problems.push_back(file.string() + ": cannot read the file");
        return std::nullopt;
    }
    LoadedLevel loaded{file, {}, std::nullopt, *text};
    if (file.extension() == ".txt") {
        std::vector<SourceProblem> sourceProblems;
        loaded.source = ParseLevelSource(*text, file.string(), sourceProblems);
        for (const auto& p : sourceProblems)
            problems.push_back(p.Describe());
        if (!loaded.source) return std::nullopt;
        loaded.level = ToPuzzleLevel(*loaded.source);
        return loaded;
    }
    LevelLoadError error;
    auto level = PuzzleLevelFileHandler::ParseXML(*text, file.string(), &error);
    if (!level) {
        problems.push_back(error.Describe());
        return std::nullopt;
    }
    loaded.level = std::move(*level);
    return loaded;
}

// FNV-1a of the file's stem, so that a level's runs do not depend on the order of the inputs.
std::uint32_t LevelSeed(std::uint32_t seed, const fs::path& file) {
    std::uint32_t h = 2166136261u;
    for (const char c : file.stem().string()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h ^ (seed * 2654435761u);
}

struct LevelReport {
    std::string file;
    std::string name;
    GameMode mode = GameMode::CLASSIC;
    std::int32_t tiles = 0;
    std::int32_t layers = 0;
    Percentiles p;
    double stuckRate = 0;
    double meanShuffles = 0;
    std::int32_t failures = 0;
    std::int32_t dealStuck = 0;
    std::string firstFailure;
    std::optional<MedalTimes> proposed;
    double factor = 1.0;
    std::int32_t slack = 0;
};

LevelReport Simulate(const LoadedLevel& loaded, const SimulateOptions& o) {
    LevelReport r;
    r.file = loaded.file.filename().string();
    r.name = loaded.level.levelName;
    r.mode = loaded.level.gameModes;
    r.tiles = 0;
    for (const auto& layer : loaded.level.pattern.Layers) {
        r.tiles += static_cast<std::int32_t>(layer.tiles.size());
    }
    r.layers = loaded.level.LayersCount();

    const std::uint32_t seed = LevelSeed(o.seed, loaded.file);
    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed + 1);
    std::mt19937 rng(seed + 2);

    std::vector<double> seconds;
    std::int32_t stuckRuns = 0;
    std::int64_t shuffles = 0;
    for (std::int32_t run = 0; run < o.runs; ++run) {
        const PlayResult result = PlayOnce(loaded.level, o.model, rng);
        if (result.dealStuck) ++r.dealStuck;
        if (result.failed) {
            if (r.failures++ == 0) r.firstFailure = result.failure;
            continue;
        }
        seconds.push_back(result.seconds);
        if (result.shuffles > 0) ++stuckRuns;
        shuffles += result.shuffles;
    }
    const auto played = static_cast<double>(seconds.size());
    r.stuckRate = played > 0 ? stuckRuns / played : 0;
    r.meanShuffles = played > 0 ? static_cast<double>(shuffles) / played : 0;
    r.p = ComputePercentiles(seconds);
    if (loaded.source && !seconds.empty()) {
        r.factor = loaded.source->medalFactor;
        r.slack = loaded.source->medalSlack;
        r.proposed = MedalTimesFromSimulation(r.p, r.factor, r.slack);
    }
    return r;
}

std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

std::string TimesText(const std::optional<MedalTimes>& t) {
    if (!t) return "-";
    return std::to_string(t->gold) + " / " + std::to_string(t->silver) + " / " +
           std::to_string(t->bronze);
}

void WriteReport(const std::vector<LevelReport>& reports, const SimulateOptions& o,
                 std::ostream& out) {
    if (o.markdown) {
        out << "| file | name | mode | tiles | layers | p10 | p25 | p50 | p75 | p90 | stuck | "
               "shuffles/run | failures | factor | slack | gold / silver / bronze |\n"
            << "|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
        for (const auto& r : reports) {
            out << "| " << r.file << " | " << r.name << " | " << GameModeName(r.mode) << " | "
                << r.tiles << " | " << r.layers << " | " << Fixed(r.p.p10, 1) << " | "
                << Fixed(r.p.p25, 1) << " | " << Fixed(r.p.p50, 1) << " | " << Fixed(r.p.p75, 1)
                << " | " << Fixed(r.p.p90, 1) << " | " << Fixed(100 * r.stuckRate, 1) << "% | "
                << Fixed(r.meanShuffles, 2) << " | " << r.failures << " | " << Fixed(r.factor, 2)
                << " | " << r.slack << " | " << TimesText(r.proposed) << " |\n";
        }
        return;
    }
    for (const auto& r : reports) {
        out << r.file << "  " << r.name << "  " << GameModeName(r.mode) << "  " << r.tiles
            << " tiles  " << r.layers << " layers  p10 " << Fixed(r.p.p10, 1) << "  p25 "
            << Fixed(r.p.p25, 1) << "  p50 " << Fixed(r.p.p50, 1) << "  p75 " << Fixed(r.p.p75, 1)
            << "  p90 " << Fixed(r.p.p90, 1) << "  stuck " << Fixed(100 * r.stuckRate, 1)
            << "%  failures " << r.failures;
        if (r.proposed) out << "  times " << TimesText(r.proposed);
        out << "\n";
    }
}

}  // namespace

int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseArgs(args, err);
    if (!options) return 2;

    std::vector<std::string> problems;
    std::vector<LoadedLevel> levels;
    for (const auto& file : ExpandInputs(options->inputs, problems)) {
        if (auto loaded = Load(file, problems)) levels.push_back(std::move(*loaded));
    }
    if (!problems.empty()) {
        for (const auto& p : problems)
            err << p << "\n";
        return 1;
    }

    // The deal generator logs every deal it could not finish; the report counts them instead.
    std::vector<LevelReport> reports;
    {
        engine::ScopedLogCapture quiet;
        for (const auto& level : levels)
            reports.push_back(Simulate(level, *options));
    }
    WriteReport(reports, *options, out);

    int status = 0;
    for (const auto& r : reports) {
        if (r.failures > 0) {
            err << r.file << ": " << r.failures << " of " << options->runs
                << " runs failed; first: " << r.firstFailure << "\n";
            status = 1;
        }
        if (r.dealStuck > 0) {
            err << r.file << ": " << r.dealStuck << " of " << options->runs
                << " runs met a deal that left tiles unreached\n";
            status = 1;
        }
    }

    if (options->updateSources) {
        std::size_t updated = 0;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const auto& level = levels[k];
            const auto& proposed = reports[k].proposed;
            if (!level.source || !proposed || level.source->times == *proposed) continue;
            const std::string text = ReplaceMedalTimes(level.sourceText, *proposed);
            std::ofstream stream(level.file, std::ios::binary | std::ios::trunc);
            stream << text;
            if (!stream) {
                err << level.file.string() << ": cannot write the file\n";
                return 1;
            }
            ++updated;
        }
        err << "simulate: updated the medal times of " << updated << " source(s)\n";
    }
    return status;
}

}  // namespace leveltool
