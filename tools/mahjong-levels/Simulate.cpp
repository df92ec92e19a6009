// mahjong-levels simulate FILE... [--runs N] [--pace SECONDS] [--think SECONDS] [--seed S]
//                                 [--markdown] [--update-sources]
//
// Plays each level many times with a simulated player (SimulatedPlayer.h states the model)
// and reports the completion-time percentiles, how often a run needed a shuffle, the runs that
// ended in a dead end no shuffle can clear, and failed deals.
// FILE is a level source (.txt), a level file (.xml) or a folder of either. For sources it
// also proposes medal times by the medal rule (SimulationRule.h) with the source's own factor
// and slack, and --update-sources writes them into the sources' "times:" lines.
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/EnumNames.h"
#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelSource.h"
#include "mahjong-levels/LevelSourceFiles.h"
#include "mahjong-levels/SimulatedPlayer.h"
#include "mahjong-levels/SimulationRule.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;

// The defaults quoted here are plain text. The real ones are the initial values in SimulateOptions
// and PlayerModel, so a change there needs the same change here.
constexpr const char* kUsage =
    "usage: mahjong-levels simulate FILE... [--runs N] [--pace SECONDS] [--think SECONDS]\n"
    "                               [--seed S] [--markdown] [--update-sources]\n"
    "  FILE              level sources (.txt), level files (.xml) or folders of them\n"
    "  --runs N          plays per level (default 200)\n"
    "  --pace SECONDS    fixed time of one move (default 2.5)\n"
    "  --think SECONDS   extra time per move for every free tile on the board (default 0.06)\n"
    "  --seed S          seed of the deals and of the player's choices (default 1)\n"
    "  --markdown        write the report as a Markdown table\n"
    "  --update-sources  write the proposed medal times into the sources' times: lines\n"
    "  --help            print this text\n";

// What the command line asked for. Fields keep these initial values unless an option replaces
// them, and inputs holds the paths in the order given.
struct SimulateOptions {
    std::vector<std::string> inputs;
    std::int32_t runs = 200;
    PlayerModel model;
    std::uint32_t seed = 1;
    bool markdown = false;
    bool updateSources = false;
    bool help = false;
};

// Succeeds only if the number uses up the whole text. "200" leaves the stream at its end, but
// "200x" stops at the x, and "2.5" read into an integer stops at the point, so both are refused.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    std::istringstream stream(text);
    stream >> value;
    return stream && stream.eof();
}

// Gives the options, or nothing after writing the reason and the usage text to err. RunSimulate
// turns nothing into exit status 2.
std::optional<SimulateOptions> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
    SimulateOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--runs" || a == "--pace" || a == "--think" || a == "--seed";
        // Checked before any branch runs, so that each ++i below lands on an existing argument.
        if (takesValue && i + 1 >= args.size()) {
            err << "simulate: " << a << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        bool ok = true;
        if (a == "--runs") {
            // At least one run is required, whereas pace and think may be zero. The range test
            // runs only after the parse has succeeded.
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
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a.starts_with("--")) {
            // Known options were matched above, so anything left with two dashes is a mistake. A
            // word with a single dash, other than -h, is taken as an input path.
            err << "simulate: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        } else {
            o.inputs.push_back(a);
        }
        // By now i has moved on to the value, while a still refers to the option's name, so the
        // message can show both.
        if (!ok) {
            err << "simulate: bad value for " << a << ": " << args[i] << "\n" << kUsage;
            return std::nullopt;
        }
    }
    // A request for help is valid without a level.
    if (o.inputs.empty() && !o.help) {
        err << "simulate: no level given\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

// One input ready to simulate. The text is kept beside the parsed level because updating the medal
// times edits the original text rather than writing the source out anew.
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
        // Whatever is not a folder, including a path that does not exist, goes on as a file, and
        // Load reports it if it cannot be read.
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
        // Sources win over level files, so a folder holding both kinds is simulated from its .txt
        // files and the .xml files beside them are left out.
        auto& chosen = sources.empty() ? xml : sources;
        if (chosen.empty()) problems.push_back(input + ": holds no level sources or level files");
        // A directory iterator gives no fixed order. Sorting makes the report list the levels by
        // number.
        std::sort(chosen.begin(), chosen.end());
        files.insert(files.end(), chosen.begin(), chosen.end());
    }
    return files;
}

// Picks the parser by extension: .txt is parsed as a source and converted, anything else is parsed
// as level XML. Either way a failure adds at least one entry to problems, which is what later
// stops RunSimulate.
std::optional<LoadedLevel> Load(const fs::path& file, std::vector<std::string>& problems) {
    std::string reason;
    const auto text = ReadTextFile(file, &reason);
    if (!text) {
        problems.push_back(file.string() + ": cannot read the file: " + reason);
        return std::nullopt;
    }
    LoadedLevel loaded{file, {}, std::nullopt, *text};
    if (file.extension() == ".txt") {
        std::vector<SourceProblem> sourceProblems;
        loaded.source = ParseLevelSource(*text, file.string(), sourceProblems);
        // Passed on before the result is tested, because a source with problems yields no level
        // and its messages would otherwise be lost.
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
    // Only the stem is hashed, so level_012.txt and level_012.xml get the same seed in whatever
    // folder they lie. The multiplier applied to the user's seed is odd, so for one file two
    // different seeds always give different results.
    std::uint32_t h = 2166136261u;
    for (const char c : file.stem().string()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h ^ (seed * 2654435761u);
}

// The figures of one level over all its runs. The percentiles cover cleared runs only, stuckRate
// is a share from 0 to 1 of the runs that got a deal, and the integer counters are plain numbers
// of runs.
struct LevelReport {
    std::string file;
    std::string name;
    GameMode mode = GameMode::CLASSIC;
    std::int32_t tiles = 0;
    std::int32_t layers = 0;
    std::int32_t cleared = 0;
    Percentiles p;
    double stuckRate = 0;  // runs that ran out of moves at least once
    double meanShuffles = 0;
    std::int32_t deadEnds = 0;
    std::int32_t noDeal = 0;
    // Counted apart from the outcome, so one run can add to this and to another counter as well.
    std::int32_t dealStuck = 0;
    // Empty when the level came from an .xml file or when no run cleared it. The factor and slack
    // below then keep their initial values.
    std::optional<MedalTimes> proposed;
    double factor = 1.0;
    std::int32_t slack = 0;
};

// Plays one level o.runs times and condenses the results. It tallies outcomes during the loop,
// then derives the rates, the percentiles and, for a source, the proposed medal times.
LevelReport Simulate(const LoadedLevel& loaded, const SimulateOptions& o) {
    LevelReport r;
    r.file = loaded.file.filename().string();
    r.name = loaded.level.levelName;
    r.mode = loaded.level.gameModes;
    for (const auto& layer : loaded.level.pattern.Layers) {
        r.tiles += static_cast<std::int32_t>(layer.tiles.size());
    }
    r.layers = loaded.level.LayersCount();

    // All three generators are seeded anew for each level, with neighbouring values. Within a
    // level they run on from one play to the next, which is what lets the runs differ.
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
        if (result.outcome == PlayOutcome::NoDeal) ++r.noDeal;
        if (result.outcome == PlayOutcome::DeadEnd) ++r.deadEnds;
        // A run without a deal was never played, so it must not count towards the stuck runs or
        // the shuffles. The dealStuck count above has already been taken.
        if (result.outcome == PlayOutcome::NoDeal) continue;
        // A dead end is a run that got stuck too; its shuffle just could not help.
        if (result.shuffles > 0 || result.outcome == PlayOutcome::DeadEnd) ++stuckRuns;
        shuffles += result.shuffles;
        if (result.outcome == PlayOutcome::Cleared) seconds.push_back(result.seconds);
    }
    r.cleared = static_cast<std::int32_t>(seconds.size());
    // The rates are taken over the runs that got a deal. With 200 runs, 10 of them without a deal,
    // 19 stuck runs give 19 / 190 = 0.1. If no run got a deal, the rates stay 0 instead of
    // dividing by zero.
    const auto played = static_cast<double>(o.runs - r.noDeal);
    r.stuckRate = played > 0 ? stuckRuns / played : 0;
    r.meanShuffles = played > 0 ? static_cast<double>(shuffles) / played : 0;
    r.p = ComputePercentiles(seconds);
    // The medal rule needs both a source, for its factor and slack, and at least one cleared run,
    // for real percentiles to scale.
    if (loaded.source && !seconds.empty()) {
        r.factor = loaded.source->medalFactor;
        r.slack = loaded.source->medalSlack;
        r.proposed = MedalTimesFromSimulation(r.p, r.factor, r.slack);
    }
    return r;
}

// Keeps trailing zeros so that columns line up: 2.5 with two digits gives "2.50".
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

// The factor 100.0 makes the division a floating one, so 3 of 200 gives "1.5%" and not "1%". A
// whole of zero gives "0.0%".
std::string Percent(std::int32_t part, std::int32_t whole) {
    return Fixed(whole > 0 ? 100.0 * part / whole : 0.0, 1) + "%";
}

// Writes a complete document around the table. Only the runs, the seed and the model's parameters
// are filled in from o. The rest of the prose, including the fly-in formula, the factors per set
// and the levels with lessons, is fixed text that has to be edited by hand when those rules
// change.
void WriteMarkdown(const std::vector<LevelReport>& reports, const SimulateOptions& o,
                   std::ostream& out) {
    const PlayerModel& m = o.model;
    out << "# Level simulation\n\n"
        << "Written by `mahjong-levels simulate --markdown` with " << o.runs
        << " runs per level, seed " << o.seed << ".\n\n"
        << "## Player model\n\n"
        << "Each run deals the level with the game's deal generator, then plays it move by move: "
           "a free FIND tile is taken as soon as there is one, otherwise a pair is chosen at "
           "random among all free pairs. A FIND level ends with its last FIND tile, any other "
           "level with its last tile.\n\n"
        << "- a move takes skill × (" << Fixed(m.pace, 2) << " s + think); think is exponential "
        << "with mean " << Fixed(m.thinkPerFreeTile, 2)
        << " s × the number of free tiles (reading a wide-open board takes longer);\n"
        << "- skill is drawn once per run, log-normal with median 1 and σ "
        << Fixed(m.skillSpread, 2) << " (players differ in speed);\n"
        << "- each face-down tile in a move adds skill × " << Fixed(m.reversedSeconds, 2)
        << " s (it has to be turned to be seen); a lock-opening pair adds "
        << Fixed(m.unlockSeconds, 2) << " s (its removal runs longer);\n"
        << "- a board without a move is shuffled (the generator re-deals the faces on the "
           "board), costing "
        << Fixed(m.shuffleSeconds, 2) << " s;\n"
        << "- the clock starts with the fly-in: the last tile of the top layer lands after at "
           "most (0.3 L + 0.3) + (0.3 L + 0.6) s, L the top layer.\n\n"
        << "Columns: p10 to p90 are completion-time percentiles in seconds over the cleared "
           "runs; *stuck* is the share of runs that ran out of moves at least once (and so "
           "needed a shuffle); *shuffles/run* counts the shuffles per run; *dead ends* are runs "
           "the random player drove into a position that no deal of the "
           "remaining tiles can clear (for example a tile left on the only other tile): a real "
           "player would undo there. *No deal* counts failed deals of the level itself and "
           "must be 0.\n\n"
        << "## Medal rule\n\n"
        << "gold = p25 × factor + slack, silver = p50 × factor + slack, bronze = p90 × factor "
           "+ slack, each rounded to 5 s; a time not above the one before it becomes 5 s above "
           "it. The factor falls from 1.00 in the first set of nine levels to 0.80 in the last "
           "(0.97, 0.93, 0.90, 0.87, 0.83 between), so later sets ask for more than the "
           "simulated player does; the slack covers the lessons on levels 1, 2, 3, 5, 19 and "
           "28. These are the times in the level files; the game adds 15, 20 and 45 s when it "
           "loads a level.\n\n"
        << "## Levels\n\n"
        << "| file | mode | tiles | layers | p10 | p25 | p50 | p75 | p90 | stuck | shuffles/run "
           "| dead ends | no deal | factor | slack | gold / silver / bronze |\n"
        << "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    // The cells must follow the sixteen columns of the header above. Dead ends are a share of all
    // runs, while stuck is a share of the runs that got a deal, so the two percentages can have
    // different bases.
    for (const auto& r : reports) {
        out << "| " << r.file << " | " << GameModeName(r.mode) << " | " << r.tiles << " | "
            << r.layers << " | " << Fixed(r.p.p10, 1) << " | " << Fixed(r.p.p25, 1) << " | "
            << Fixed(r.p.p50, 1) << " | " << Fixed(r.p.p75, 1) << " | " << Fixed(r.p.p90, 1)
            << " | " << Fixed(100 * r.stuckRate, 1) << "% | " << Fixed(r.meanShuffles, 2) << " | "
            << Percent(r.deadEnds, o.runs) << " | " << r.noDeal << " | " << Fixed(r.factor, 2)
            << " | " << r.slack << " | " << TimesText(r.proposed) << " |\n";
    }
}

// The plain form gives one line per level and leaves out the shuffles per run, the factor and the
// slack, which appear only in the Markdown table.
void WriteReport(const std::vector<LevelReport>& reports, const SimulateOptions& o,
                 std::ostream& out) {
    if (o.markdown) {
        WriteMarkdown(reports, o, out);
        return;
    }
    for (const auto& r : reports) {
        out << r.file << "  " << r.name << "  " << GameModeName(r.mode) << "  " << r.tiles
            << " tiles  " << r.layers << " layers  p10 " << Fixed(r.p.p10, 1) << "  p25 "
            << Fixed(r.p.p25, 1) << "  p50 " << Fixed(r.p.p50, 1) << "  p75 " << Fixed(r.p.p75, 1)
            << "  p90 " << Fixed(r.p.p90, 1) << "  stuck " << Fixed(100 * r.stuckRate, 1)
            << "%  dead ends " << Percent(r.deadEnds, o.runs) << "  no deal " << r.noDeal;
        // A level without a proposal simply ends its line here, where the Markdown table shows "-"
        // instead.
        if (r.proposed) out << "  times " << TimesText(r.proposed);
        out << "\n";
    }
}

}  // namespace

// Runs the command from arguments to exit status: 0 for success or help, 1 for a bad input, a
// faulty level or a failed write, 2 for a wrong command line. The report goes to out and messages
// go to err, so the report can be redirected on its own.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseArgs(args, err);
    if (!options) return 2;
    if (options->help) {
        out << kUsage;
        return 0;
    }

    std::vector<std::string> problems;
    std::vector<LoadedLevel> levels;
    // All inputs are loaded before the first run, so every unreadable or invalid file is named in
    // one go and no long simulation starts with part of the levels.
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
        // The capture lasts only to the end of this block, so it is gone before the report is
        // written. The loop adds one report per level in order, which makes reports[k] belong to
        // levels[k].
        engine::ScopedLogCapture quiet;
        for (const auto& level : levels)
            reports.push_back(Simulate(level, *options));
    }
    // Written before the checks below, so the figures of a faulty level can still be seen when the
    // command returns 1.
    WriteReport(reports, *options, out);

    // Dead ends are a property of random play; a deal that fails or leaves tiles unreached is
    // a fault of the level.
    int status = 0;
    for (const auto& r : reports) {
        if (r.noDeal > 0) {
            err << r.file << ": " << r.noDeal << " of " << options->runs
                << " deals found no solvable arrangement\n";
            status = 1;
        }
        if (r.dealStuck > 0) {
            err << r.file << ": " << r.dealStuck << " of " << options->runs
                << " runs met a deal that left tiles unreached\n";
            status = 1;
        }
        // With failed deals the first check has already set the status, so this message is kept
        // for levels that were dealt every time and still never cleared.
        if (r.cleared == 0 && r.noDeal == 0) {
            err << r.file << ": no run cleared the level\n";
            status = 1;
        }
    }

    // This step does not look at status: a source with a proposal is updated even if a check above
    // complained, and the command still returns 1 afterwards.
    if (options->updateSources) {
        std::size_t updated = 0;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const auto& level = levels[k];
            const auto& proposed = reports[k].proposed;
            // Skips level files, levels without a proposal and sources whose times already match,
            // so unchanged files are not rewritten and do not count as updated.
            if (!level.source || !proposed || level.source->times == *proposed) continue;
            const std::string text = ReplaceMedalTimes(level.sourceText, *proposed);
            // Binary mode keeps the line endings as they were read. Truncating loses nothing that
            // is needed, because text already holds the whole new content.
            std::ofstream stream(level.file, std::ios::binary | std::ios::trunc);
            stream << text;
            if (!stream) {
                err << level.file.string() << ": cannot write the file\n";
                // A failed write ends the command at once. Sources written earlier in the loop
                // keep their new times.
                return 1;
            }
            ++updated;
        }
        err << "simulate: updated the medal times of " << updated << " source(s)\n";
    }
    return status;
}

}  // namespace leveltool
