// The playthrough tool: plays a new game of the built world from the
// title's Start to the ending, following a route of story goals, and
// writes what it pressed as a recording that replays the same session.
//
//   playthrough ROUTE RECORDING [SEED]
//   playthrough --walk MAP X Y MAP X Y STAGE     (the planner's walk, to look at)
//
// It copies the built game (MORVANE_GAME, default: the game folder next to
// this program's folder) into a scratch folder, runs the launcher
// (MORVANE_BIN, default: the bin folder beside it) headless with a script
// driver, and at every ask of the script plans and adds the next keys
// (player.h). The recording is that script with a header naming the seed
// (default 7) and the checkpoints the replay holds the game to: what
// current\main.dat held after each scene. It prints the goals reached, the
// battles fought, and the game and wall time. Status 0 when the route was
// played to its end, 1 when it was not (the recording is written anyway,
// for a look at where it stopped), 2 when it could not run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/tools/playthrough/asking.h"
#include "tests/tools/playthrough/player.h"
#include "tests/tools/playthrough/recording.h"

namespace fs = std::filesystem;
using namespace playthrough;

namespace {

fs::path FolderOf(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? fs::path(value) : fallback;
}

// The wares of every shop scene of content/scenes, in the order its list shows them.
std::map<int, std::vector<int>> ShopWares(const fs::path& scenes) {
    std::map<int, std::vector<int>> wares;
    for (const auto& entry : fs::directory_iterator(scenes)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        int scene = -1;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string word;
            words >> word;
            if (word == "scene") words >> scene;
            int id = 0;
            if (word == "ware" && words >> id) wares[scene].push_back(id);
        }
    }
    return wares;
}

}  // namespace

// "--walk MAP X Y MAP X Y STAGE": the planner's walk between two cells.
int ShowWalk(char** argv, const fs::path& game) {
    const World world = World::Load(game.string());
    const Place from{argv[2], std::atoi(argv[3]), std::atoi(argv[4])}, to{argv[5], std::atoi(argv[6]), std::atoi(argv[7])};
    std::vector<Step> steps;
    if (!world.Walk(from, std::atoi(argv[8]), [to](const Place& p) { return p == to; }, steps)) {
        std::printf("no walk from %s to %s\n", Describe(from).c_str(), Describe(to).c_str());
        return 1;
    }
    for (const Step& s : steps) std::printf("%c %s\n", "?udlr"[s.direction], Describe(s.after).c_str());
    std::printf("%zu steps\n", steps.size());
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "--walk") {
        const fs::path self = fs::absolute(fs::path(argv[0])).parent_path();
        return ShowWalk(argv, fs::absolute(FolderOf("MORVANE_GAME", self / ".." / "game")));
    }
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: playthrough ROUTE RECORDING [SEED]\n";
        return 2;
    }
    try {
        const std::string seed = argc == 4 ? argv[3] : "7";
        const fs::path self = fs::absolute(fs::path(argv[0])).parent_path();
        const fs::path bin = fs::absolute(FolderOf("MORVANE_BIN", self / ".." / "bin"));
        const fs::path game = fs::absolute(FolderOf("MORVANE_GAME", self / ".." / "game"));
        const fs::path source = FolderOf("MORVANE_SOURCE", MORVANE_SOURCE_DIR);
        const std::vector<Goal> goals = ReadRoute(argv[1]);
        if (goals.empty()) throw std::runtime_error(std::string("the route ") + argv[1] + " holds no goal");

        const fs::path work = MakeScratchGame(game);
        Player player(World::Load(work.string()), goals, ShopWares(source / "content" / "scenes"), work.string(),
                      ReadBattleKnowledge(source.string()));
        const fs::path script = work / "recording.txt";
        { std::ofstream(script) << "1000 ask\n"; }
        AskingRun run{(bin / "main").string(), work.string(), script.string(), (work / "trace.txt").string(), seed, true};
        const auto start = std::chrono::steady_clock::now();
        uint64_t lastMs = 0;
        const int status = RunAsking(run, [&](uint64_t ms, const std::vector<TraceLine>& fresh) {
            lastMs = ms;
            return player.Answer(ms, fresh);
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        Recording recording;
        recording.seed = seed;
        recording.route = argv[1];
        for (const auto& [ms, c] : player.Checkpoints()) recording.checks.push_back({ms, c.Text()});
        recording.firstPartMs = player.FirstPartMs() ? player.FirstPartMs() : player.HeroJoinedMs();
        recording.firstPartBoss = player.FirstPartMs() != 0;
        recording.reachedEnd = player.Finished() && player.Failure().empty();
        std::ifstream in(script);
        recording.script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        WriteRecording(argv[2], recording);
        fs::copy_file(work / "trace.txt", fs::path(std::string(argv[2]) + ".trace"), fs::copy_options::overwrite_existing);
        fs::remove_all(work);

        const bool done = player.Finished() && player.Failure().empty();
        std::printf("playthrough: goal %zu of %zu (route line %d), %d battles, %d times fallen, %zu scenes; game time %.0f s, wall time %.1f s; launcher status %d\n",
                    std::min(player.GoalIndex() + 1, goals.size()), goals.size(), goals[std::min(player.GoalIndex(), goals.size() - 1)].line,
                    player.Battles(), player.GameOvers(), player.Checkpoints().size(), lastMs / 1000.0, wall, status);
        if (!player.Failure().empty()) std::printf("playthrough: stopped: %s\n", player.Failure().c_str());
        else if (!done) std::printf("playthrough: the game ended before the route\n");
        return done && status == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "playthrough: " << e.what() << "\n";
        return 2;
    }
}
