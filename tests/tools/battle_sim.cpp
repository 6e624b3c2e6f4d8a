// The battle simulator: runs the real battle program headless over many
// seeds for a party at a given level on a map, and counts the outcomes.
//
//   battle_sim MAP LEVEL HEROES TACTIC SEEDS [FIRST_SEED]
//
// MAP is a map of the built game (t1, floresta, mina ...), LEVEL the level
// of every hero, HEROES the party size 1..5, TACTIC "plain", SEEDS the
// number of battles (seeds FIRST_SEED.., default 1..). It finds the battle
// program in MORVANE_BIN and the built game in MORVANE_GAME (defaults: the
// bin and game folders next to this program's folder), and prints one line
// a battle ("seed 7 won", "lost", "unfinished") unless BATTLE_SIM_QUIET is
// set, then a summary line:
//   MAP level L heroes N: W won, L lost, U unfinished of S (P %)
//
// The party: hero 1 is the new game's starting record (content/newgame),
// raised to LEVEL by the level-up rule: every level gained gives its bonus
// points (3 for levels 2 and 3, 4 for 4 to 7, 5 above), dealt in turn to
// HP (+2 current and maximum), strength, agility and dexterity, with full
// HP and MP and the experience of reaching that level. The other heroes are
// the new game's records of their slots when these hold a hero, raised the
// same way, and else copies of hero 1. Everyone keeps the equipment of the
// record.
//
// With BATTLE_SIM_BOSS=n the battles are boss battle n instead of the
// map's random ones (the map still gives the battle its place).
//
// The plain tactic presses Enter once a second (held 0.3 s): Fight in the
// fight-or-flee box, Attack in the command menu, the first enemy in the
// picker, and past every message; at a level-up it takes "HP" for every
// point. The script ends with a stop line, so no battle can hang: one that
// has not ended by then counts as unfinished.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "battle_sim: " << why << "\n";
    std::exit(2);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("cannot read " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) Fail("cannot write " + file.string());
}

// The numbers of a state file, one a line.
std::vector<long> NumbersOf(const fs::path& file, size_t count) {
    std::istringstream in(ReadAll(file));
    std::vector<long> values;
    long v = 0;
    while (values.size() < count && in >> v) values.push_back(v);
    if (values.size() < count) Fail(file.string() + " holds fewer than " + std::to_string(count) + " numbers");
    return values;
}

// The game's own number lines: a blank or a minus, the digits, a blank.
std::string Lines(const std::vector<long>& values) {
    std::string text;
    for (long v : values) text += (v < 0 ? "" : " ") + std::to_string(v) + " \r\n";
    return text;
}

int BonusPoints(int level) {
    if (level == 2 || level == 3) return 3;
    if (level >= 4 && level <= 7) return 4;
    return 5;
}

// A hero record (fields 1..16 at index 0..15) raised to `level`.
std::vector<long> RaisedTo(std::vector<long> hero, int level) {
    int turn = 0;
    for (int l = int(hero[1]) + 1; l <= level; ++l) {
        for (int p = 0; p < BonusPoints(l); ++p, ++turn) {
            switch (turn % 4) {
                case 0: hero[4] += 2; break;
                case 1: hero[7] += 1; break;
                case 2: hero[8] += 1; break;
                default: hero[9] += 1; break;
            }
        }
    }
    if (level > hero[1]) hero[1] = level;
    hero[3] = hero[4];
    hero[5] = hero[6];
    return hero;
}

std::string PlainScript(int presses) {
    std::string text;
    int t = 1000;
    for (int k = 0; k < presses; ++k, t += 1000) {
        text += std::to_string(t) + " key 28 down\n";
        text += std::to_string(t + 300) + " key 28 up\n";
    }
    return text + std::to_string(t + 5000) + " stop\n";
}

fs::path FolderOf(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? fs::path(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 7)
        Fail("usage: battle_sim MAP LEVEL HEROES TACTIC SEEDS [FIRST_SEED]");
    const std::string map = argv[1], tactic = argv[4];
    const int level = std::atoi(argv[2]), heroes = std::atoi(argv[3]), seeds = std::atoi(argv[5]);
    const int firstSeed = argc == 7 ? std::atoi(argv[6]) : 1;
    if (level < 1 || level > 99) Fail("LEVEL must be 1..99");
    if (heroes < 1 || heroes > 5) Fail("HEROES must be 1..5");
    if (seeds < 1) Fail("SEEDS must be 1 or more");
    if (tactic != "plain") Fail("unknown tactic " + tactic + " (known: plain)");

    const fs::path self = fs::absolute(fs::path(argv[0])).parent_path();
    const fs::path bin = fs::absolute(FolderOf("MORVANE_BIN", self / ".." / "bin"));
    const fs::path game = fs::absolute(FolderOf("MORVANE_GAME", self / ".." / "game"));
    const fs::path newgame = fs::path(MORVANE_SOURCE_DIR) / "content" / "newgame";
    if (!fs::exists(bin / "fight")) Fail("no battle program at " + (bin / "fight").string());
    if (!fs::exists(game / "map" / (map + ".dat"))) Fail("no map " + map + " in " + game.string());

    char pattern[] = "/tmp/battle_sim.XXXXXX";
    if (!mkdtemp(pattern)) Fail("cannot make a work folder");
    const fs::path work = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(game))
        if (entry.path().filename() != "current" && entry.path().filename() != "savegame")
            fs::copy(entry.path(), work / entry.path().filename(), fs::copy_options::recursive);
    WriteAll(work / "options.dat", Lines({0, 0, 0, 3, 0}));
    const char* boss = std::getenv("BATTLE_SIM_BOSS");
    const int bossNo = boss && *boss ? std::atoi(boss) : 0;
    WriteAll(work / "script.txt", PlainScript((bossNo ? 300 : 60) * (heroes + 1)));

    // The party, written afresh before every battle.
    std::vector<std::vector<long>> party(5, std::vector<long>(16, 0));
    party[0] = RaisedTo(NumbersOf(newgame / "pdata.1", 16), level);
    for (int slot = 2; slot <= heroes; ++slot) {
        std::vector<long> own = NumbersOf(newgame / ("pdata." + std::to_string(slot)), 16);
        party[slot - 1] = own[0] > 0 ? RaisedTo(own, level) : party[0];
    }
    const long experience = level > 1 ? 10L << (level - 1) : 0;

    int won = 0, lost = 0, unfinished = 0;
    const bool quiet = std::getenv("BATTLE_SIM_QUIET") != nullptr;
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        WriteAll(work / "current" / "main.dat",
                 "Ryahn   \r\n" + Lines({100, 0, heroes, 50, 50}) + map + "   \r\n" + Lines({1}));
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string n = std::to_string(slot);
            WriteAll(work / "current" / ("pdata." + n), Lines(party[slot - 1]));
            for (const char* family : {"pftech.", "pctech.", "pitem."})
                WriteAll(work / "current" / (family + n), ReadAll(newgame / (family + n)));
        }
        std::vector<long> exps(5, 0);
        for (int slot = 0; slot < heroes; ++slot) exps[slot] = experience;
        WriteAll(work / "current" / "pexp.dat", Lines(exps));
        WriteAll(work / "current" / "stat.dat",
                 bossNo ? "\"boss\"\r\n" + Lines({bossNo}) : std::string("\"combat\"\r\n"));

        const std::string command = "cd '" + work.string() + "' && MORVANE_VIDEO=headless MORVANE_SCRIPT=script.txt MORVANE_SEED=" +
                                    std::to_string(seed) + " '" + (bin / "fight").string() + "' >/dev/null 2>fight.err";
        const int status = std::system(command.c_str());
        const std::string mode = ReadAll(work / "current" / "stat.dat");
        const char* outcome = "unfinished";
        if (status == 0 && mode.rfind("camp", 0) == 0) {
            ++won;
            outcome = "won";
        } else if (status == 0 && mode.rfind("quit", 0) == 0) {
            ++lost;
            outcome = "lost";
        } else {
            ++unfinished;
        }
        if (!quiet) std::cout << "seed " << seed << " " << outcome << "\n";
    }
    fs::remove_all(work);
    std::printf("%s%s level %d heroes %d: %d won, %d lost, %d unfinished of %d (%.1f %%)\n", map.c_str(), bossNo ? (" boss " + std::to_string(bossNo)).c_str() : "", level, heroes,
                won, lost, unfinished, seeds, 100.0 * won / seeds);
    return 0;
}
