// The soak: a long headless run of the real programs, the soak standing in
// for the launcher's dispatch loop. It reads the mode word and runs roam,
// fight or history as the launcher would, each with a seeded script (a
// random walk, Enter through a battle, Enter and Escape through a scene),
// and after every program checks that it ended well and that current\ is
// whole (state_check.h). A lost battle starts a new game: "savegame L0",
// the party then set down on the first field outside the village.
//
//   soak [BATTLES] [STEPS] [SEED]       (default 10000 10000 1)
//
// It goes on until BATTLES battles have been fought and the party has
// taken STEPS steps on the maps. Battles come from roam's encounters, and
// when they fall behind the steps the soak starts one itself, writing
// "combat" as roam does. A step is a change of the party's cell or map in
// roam's trace; a walk whose script ends before an encounter keeps none of
// its steps (roam writes the party's place on its way out), but they were
// taken and count. It finds the programs in MORVANE_BIN and the built
// game in MORVANE_GAME (defaults: the bin and game folders next to this
// program's folder) and plays in a copy of the game in /tmp, removed at
// the end unless something went wrong.
//
// Each program's peak memory (wait4's ru_maxrss, taken by soak_spawner,
// which starts every child) is kept for every run;
// the memory counts as flat when the highest peak of the last tenth of a
// program's runs is not above the highest of its first tenth by more than
// a twentieth (and 1 MB), so a program that kept more with every run, say
// from a state file that grows, shows up. The figures go to standard
// output; the exit status is 0 only without a crash, a failure, a hang, an
// inconsistent state file or memory that grows.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/tools/soak/child.h"
#include "tests/tools/soak/scripts.h"
#include "tests/tools/soak/state_check.h"

namespace fs = std::filesystem;

namespace soak {
namespace {

// Where a new game's party is set down: the cell of the first field the
// village's gate leads to, where random battles start.
constexpr const char* kFieldMap = "t1";
constexpr int kFieldX = 60, kFieldY = 62;
constexpr int kStepsAWalk = 60;
constexpr size_t kMostProblems = 40;

struct ProgramFigures {
    std::vector<long> peaks;  // KB, one a run in order
    int crashes = 0, failures = 0, hangs = 0;
};

struct Figures {
    long battles = 0, won = 0, lost = 0, fled = 0, unfinished = 0, fromRoam = 0, started = 0;
    long steps = 0, walks = 0, encounters = 0, walksStopped = 0, messages = 0, chests = 0, scenes = 0;
    long scenesUnfinished = 0, newGames = 0, stuck = 0;
    std::map<std::string, ProgramFigures> programs;
    std::vector<std::string> problems;
    long problemCount = 0;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The trace's lines without their time stamps.
std::vector<std::string> TraceLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) lines.push_back(line.substr(blank + 1));
    }
    return lines;
}

class Soak {
public:
    Soak(fs::path bin, fs::path work, unsigned seed)
        : bin(std::move(bin)), work(std::move(work)), current(this->work / "current"), random(seed), seed(seed) {
        catalogues = ReadCatalogues(this->work);
    }

    Figures figures;

    void Run(long battles, long steps) {
        NewGame();
        int unfinishedInARow = 0;
        while ((figures.battles < battles || figures.steps < steps) && figures.problems.size() < kMostProblems) {
            const Mode mode = ReadMode(current);
            bool ended = true;
            if (restart || mode.word == "quit" || mode.word.empty()) {
                NewGame();
            } else if (mode.word == "combat" || mode.word == "boss") {
                ended = Battle(mode.word == "boss");
            } else if (mode.word == "hist") {
                ended = Scene();
            } else if (figures.battles < battles && (figures.steps >= steps || figures.battles * steps <= figures.steps * battles)) {
                // Battles behind the steps: one more, as an encounter would start it.
                WriteAll(current / "stat.dat", "\"combat\"\r\n");
                ++figures.started;
                startedByUs = true;
                ended = Battle(false);
            } else {
                Walk();
            }
            // A battle or a scene the script could not end is fought or
            // played again; three in a row start a new game instead.
            unfinishedInARow = ended ? 0 : unfinishedInARow + 1;
            if (unfinishedInARow >= 3) {
                ++figures.stuck;
                unfinishedInARow = 0;
                NewGame();
            }
        }
    }

private:
    fs::path bin, work, current;
    std::mt19937 random;
    unsigned seed;
    Catalogues catalogues;
    long runs = 0;
    bool startedByUs = false;
    bool restart = false;  // after a problem: a new game next

    void Problem(const std::string& what) {
        ++figures.problemCount;
        if (figures.problems.size() < kMostProblems) figures.problems.push_back(what);
    }

    // Runs one program with `script`; false, with the problem noted and a
    // new game due, when it did not end well or left current\ broken.
    bool Play(const std::string& program, const std::vector<std::string>& args, const std::string& script,
              bool check = true) {
        ++runs;
        WriteAll(work / "soak-script.txt", script);
        fs::remove(work / "soak-trace.txt");
        ChildRun run;
        run.program = (bin / program).string();
        run.args = args;
        run.workDir = work.string();
        run.output = (work / "soak-output.txt").string();
        run.env = {{"MORVANE_SCRIPT", "soak-script.txt"},
                   {"MORVANE_TRACE", "soak-trace.txt"},
                   {"MORVANE_SEED", std::to_string(seed * 1000003u + unsigned(runs))}};
        const ChildEnd end = RunChild(run);
        ProgramFigures& p = figures.programs[program];
        p.peaks.push_back(end.peakKb);
        const std::string which = program + " (run " + std::to_string(runs) + ", seed " + run.env[2].second + ")";
        std::string what;
        if (end.hung) ++p.hangs, what = "hung and was killed";
        else if (end.signal) ++p.crashes, what = "died of signal " + std::to_string(end.signal);
        else if (end.status != 0) ++p.failures, what = "ended with status " + std::to_string(end.status);
        if (!what.empty()) {
            std::string output = ReadAll(run.output);
            if (output.size() > 600) output = "..." + output.substr(output.size() - 600);
            Problem(which + " " + what + (output.empty() ? "" : ":\n" + output));
            KeepEvidence();
            restart = true;
            return false;
        }
        return !check || Consistent("after " + which);
    }

    bool Consistent(const std::string& when) {
        const std::vector<std::string> found = StateProblems(current, catalogues);
        if (found.empty()) return true;
        std::string list;
        for (const std::string& f : found) list += "\n  " + f;
        Problem(when + " current\\ is inconsistent:" + list);
        KeepEvidence();
        restart = true;
        return false;
    }

    // The script, trace and current\ of the first run that went wrong.
    void KeepEvidence() {
        const fs::path kept = work / "first-problem";
        if (fs::exists(kept)) return;
        fs::create_directories(kept);
        for (const char* name : {"soak-script.txt", "soak-trace.txt", "soak-output.txt"})
            if (fs::exists(work / name)) fs::copy_file(work / name, kept / name);
        fs::copy(current, kept / "current", fs::copy_options::recursive);
    }

    void NewGame() {
        ++figures.newGames;
        restart = false;
        for (const fs::directory_entry& e : fs::directory_iterator(current)) fs::remove_all(e.path());
        // No stat.dat yet: Start writes the first mode word after the load.
        if (!Play("savegame", {"savegame", "L0"}, "", false)) return;
        // Lines 5 to 7 of main.dat: the party's cell and map.
        std::istringstream in(ReadAll(current / "main.dat"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() != 8) {
            Problem("savegame L0 left a main.dat of " + std::to_string(lines.size()) + " lines");
            restart = true;
            return;
        }
        lines[4] = " " + std::to_string(kFieldX) + " \r";
        lines[5] = " " + std::to_string(kFieldY) + " \r";
        lines[6] = std::string(kFieldMap) + std::string(8 - std::string(kFieldMap).size(), ' ') + "\r";
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        WriteAll(current / "main.dat", text);
        WriteAll(current / "stat.dat", "camp\r\n");
        Consistent("after savegame L0 and the party's move to the field");
    }

    bool Battle(bool boss) {
        const bool ours = startedByUs;
        startedByUs = false;
        const int heroes = std::max(1, ReadPlace(current).partySize);
        if (!Play("fight", {"fight"}, BattleScript(heroes, boss))) return true;
        std::string outcome;
        for (const std::string& line : TraceLines(work / "soak-trace.txt"))
            if (line.rfind("battle end ", 0) == 0) outcome = line.substr(11);
        if (outcome.empty()) {
            ++figures.unfinished;
            return false;
        }
        ++figures.battles;
        if (!ours) ++figures.fromRoam;
        if (outcome == "won") ++figures.won;
        else if (outcome == "lost") ++figures.lost;
        else ++figures.fled;
        return true;
    }

    bool Scene() {
        if (!Play("history", {"history"}, SceneScript())) return true;
        ++figures.scenes;
        if (ReadMode(current).word == "hist") {
            ++figures.scenesUnfinished;
            return false;
        }
        return true;
    }

    // One walk: every change of the party's cell or map the trace shows is
    // a step, and so is the last one when roam saved the party elsewhere.
    void Walk() {
        Place at = ReadPlace(current);
        ++figures.walks;
        if (!Play("roam", {"roam"}, WalkScript(random, kStepsAWalk))) return;
        for (const std::string& line : TraceLines(work / "soak-trace.txt")) {
            if (line.rfind("roam message ", 0) == 0) ++figures.messages;
            if (line.rfind("roam chest ", 0) == 0) ++figures.chests;
            if (line.rfind("roam at ", 0) != 0) continue;
            std::istringstream words(line.substr(8));
            Place seen;
            words >> seen.map >> seen.x >> seen.y;
            if (seen.map != at.map || seen.x != at.x || seen.y != at.y) ++figures.steps;
            at = seen;
        }
        const Mode after = ReadMode(current);
        if (after.word == "combat") ++figures.encounters;
        if (after.word == "camp") ++figures.walksStopped;
        if (after.word != "camp") {
            const Place saved = ReadPlace(current);
            if (saved.map != at.map || saved.x != at.x || saved.y != at.y) ++figures.steps;
        }
    }
};

fs::path FolderOf(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    return fs::absolute(value && *value ? fs::path(value) : fallback);
}

long Highest(const std::vector<long>& peaks, size_t from, size_t to) {
    return *std::max_element(peaks.begin() + long(from), peaks.begin() + long(to));
}

}  // namespace
}  // namespace soak

int main(int argc, char** argv) {
    if (argc > 4) {
        std::fprintf(stderr, "usage: soak [BATTLES] [STEPS] [SEED]\n");
        return 2;
    }
    const long battles = argc > 1 ? std::atol(argv[1]) : 10000, steps = argc > 2 ? std::atol(argv[2]) : 10000;
    const unsigned seed = argc > 3 ? unsigned(std::atol(argv[3])) : 1;
    if (battles < 0 || steps < 0) {
        std::fprintf(stderr, "soak: BATTLES and STEPS are counts, 0 or more\n");
        return 2;
    }
    // First, while the soak is small: every child is started from here.
    const fs::path self = fs::absolute(fs::path(argv[0])).parent_path();
    if (!fs::exists(self / "soak_spawner") || !soak::StartSpawner((self / "soak_spawner").string())) {
        std::fprintf(stderr, "soak: cannot start %s\n", (self / "soak_spawner").c_str());
        return 2;
    }
    const fs::path bin = soak::FolderOf("MORVANE_BIN", self / ".." / "bin");
    const fs::path game = soak::FolderOf("MORVANE_GAME", self / ".." / "game");
    for (const char* program : {"roam", "fight", "history", "savegame"})
        if (!fs::exists(bin / program)) {
            std::fprintf(stderr, "soak: no program %s in %s\n", program, bin.c_str());
            return 2;
        }
    if (!fs::exists(game / "map" / (std::string(soak::kFieldMap) + ".dat")) || !fs::exists(game / "savegame" / "0.sav")) {
        std::fprintf(stderr, "soak: %s holds no built game with the map %s and a new game's slot\n", game.c_str(), soak::kFieldMap);
        return 2;
    }

    char pattern[] = "/tmp/morvane-soak.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "soak: cannot make a work folder in /tmp\n");
        return 2;
    }
    const fs::path work = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(game))
        if (entry.path().filename() != "current") fs::copy(entry.path(), work / entry.path().filename(), fs::copy_options::recursive);
    fs::create_directories(work / "current");

    const auto started = std::chrono::steady_clock::now();
    soak::Soak run(bin, work, seed);
    run.Run(battles, steps);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    soak::StopSpawner();

    const soak::Figures& f = run.figures;
    std::printf("soak: %ld battles (%ld won, %ld lost, %ld fled; %ld from roam's encounters, %ld started by the soak), "
                "%ld more stopped unfinished by their script\n",
                f.battles, f.won, f.lost, f.fled, f.fromRoam, f.started, f.unfinished);
    std::printf("soak: %ld map steps in %ld walks (%ld ended in an encounter, %ld by their script), %ld messages, "
                "%ld chests opened, %ld scenes (%ld unfinished), %ld new games, %ld restarts after three unfinished runs\n",
                f.steps, f.walks, f.encounters, f.walksStopped, f.messages, f.chests, f.scenes, f.scenesUnfinished,
                f.newGames, f.stuck);
    bool flat = true;
    std::printf("soak: %-9s %6s %7s %8s %5s %10s %10s %10s\n", "program", "runs", "crashes", "failures", "hung",
                "peak first", "peak last", "peak most");
    for (const auto& [name, p] : f.programs) {
        const size_t n = p.peaks.size(), window = std::max<size_t>(1, n / 10);
        const long first = soak::Highest(p.peaks, 0, window), last = soak::Highest(p.peaks, n - window, n),
                   most = soak::Highest(p.peaks, 0, n);
        const bool grew = n >= 20 && last > first + std::max(1024L, first / 20);
        flat = flat && !grew;
        std::printf("soak: %-9s %6zu %7d %8d %5d %7ld KB %7ld KB %7ld KB%s\n", name.c_str(), n, p.crashes, p.failures,
                    p.hangs, first, last, most, grew ? "  GREW" : "");
    }
    std::printf("soak: %.0f s, seed %u\n", seconds, seed);
    for (const std::string& problem : f.problems) std::printf("soak: problem: %s\n", problem.c_str());
    if (f.problemCount > long(f.problems.size()))
        std::printf("soak: and %ld problems more\n", f.problemCount - long(f.problems.size()));
    const bool done = f.battles >= battles && f.steps >= steps;
    if (f.problemCount == 0 && flat && done) {
        fs::remove_all(work);
        std::printf("soak: passed: no crash, no failure, no hang, every state file consistent, memory flat\n");
        return 0;
    }
    if (!flat) std::printf("soak: a program's memory grew over the runs\n");
    if (!done) std::printf("soak: stopped before the counts were reached\n");
    std::printf("soak: FAILED; the work folder stays: %s\n", work.c_str());
    return 1;
}
