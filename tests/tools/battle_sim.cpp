// The battle simulator: runs the real battle program headless over many
// seeds for a party at a given level on a map, and counts the outcomes.
//
//   battle_sim MAP LEVEL HEROES TACTIC SEEDS [FIRST_SEED]
//
// MAP is a map of the built game (t1, floresta, mina ...), LEVEL the level
// of every hero or one a slot ("8,8,7"; the last one for the slots after), HEROES the party size 1..5, TACTIC "plain", SEEDS the
// number of battles (seeds FIRST_SEED.., default 1..). TACTIC is "plain"
// or "careful" (below). It finds the battle
// program in MORVANE_BIN and the built game in MORVANE_GAME (defaults: the
// bin and game folders next to this program's folder), and prints one line
// a battle ("seed 7 won", "lost", "unfinished") unless BATTLE_SIM_QUIET is
// set, then a summary line:
//   MAP level L heroes N: W won, L lost, U unfinished of S (P %), HP lost
//   M % mean, Q % at 9 in 10, gold G
// where M is the mean over the battles won of the share of the party's
// HP lost (what the heroes lack of their maximum at the end, over the
// maximum), Q the share that nine battles won in ten stay at or below,
// and G the mean gold a battle won pays.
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
//
// The careful tactic plays through the script driver (tests/support/
// driver.h), answering each command box as the battle's trace shows it:
// a hero with a healing spell and the MP for it heals a hero below half HP
// (the weakest; "Heal All" when two are low or it is the only heal), a
// hero with an attack spell and MP to spare (beyond two heals a healer
// keeps back) casts the strongest one the target does not shrug off on the
// weakest enemy when it does more than a blow would, and everyone else
// attacks the weakest enemy. The battle has no
// item command, so the backpack's potions cannot be drunk in a fight. The
// recording and the trace of each battle stay as BATTLE_SIM_KEEP/seed-N.txt
// and seed-N.trace when BATTLE_SIM_KEEP names a folder.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/driver.h"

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

// What the careful tactic knows of the party and the spells.
struct Knowledge {
    std::vector<long> cost = std::vector<long>(41, 0);  // by spell id
    std::vector<long> immune = std::vector<long>(30, 0);  // by species
    bool sweeps[6] = {};              // the attack strikes every enemy: no picker
    std::vector<int> spells[6];       // the battle spell menu, lines 1..8
    int immuneAt[6] = {};             // by enemy position, known in boss battles
    std::vector<long> defense = std::vector<long>(30, 0);  // by species
    double enemyDefense[6] = {};      // by position: the species', or the map's mean
    int attack[6] = {}, intelligence[6] = {};
};

// The spell costs of the spell list's source: "ID COST | names".
void ReadCosts(const fs::path& file, Knowledge& k) {
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long id, cost;
        if (l >> id >> cost && id >= 1 && id < long(k.cost.size())) k.cost[size_t(id)] = cost;
    }
}

// Each species' element shrugged off, from the monster list's source.
void ReadImmunities(const fs::path& file, Knowledge& k) {
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long v[9];
        long n;
        if (!(l >> n)) continue;
        for (long& x : v) l >> x;
        if (l && n >= 1 && n < long(k.immune.size())) k.immune[size_t(n)] = v[7], k.defense[size_t(n)] = v[2];
    }
}

// The kinds and attack bonuses of the item catalogue's source, by item id.
void ReadItems(const fs::path& file, std::vector<long>& kinds, std::vector<long>& attacks) {
    kinds.assign(200, 0);
    attacks.assign(200, 0);
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long id, kind, droppable, attack;
        if (l >> id >> kind >> droppable >> attack && id >= 1 && id < long(kinds.size()))
            kinds[size_t(id)] = kind, attacks[size_t(id)] = attack;
    }
}

// Patterns -1 and -2 strike every enemy: a whip in one hand and nothing,
// or a whip, in the other.
bool Sweeps(long hand1, long hand2, const std::vector<long>& kinds) {
    auto kind = [&](long item) { return item <= 0 || item >= long(kinds.size()) ? 0 : kinds[size_t(item)]; };
    const long k1 = kind(hand1), k2 = kind(hand2);
    const int c1 = k1 == 3 ? -1 : k1 == 0 ? 0 : 9;
    const int c2 = k2 == 3 ? -1 : (k2 == 0 || k2 == 1 || k2 == 4 || k2 >= 6) ? 0 : 9;
    return (c1 == -1 || c2 == -1) && c1 <= 0 && c2 <= 0;
}

int SpellElement(int spell) { return spell == 17 || spell == 22 ? 1 : spell == 18 ? 2 : spell == 19 ? 3 : 0; }
int SpellOffset(int spell) { return spell == 17 ? 3 : spell == 18 ? 2 : spell == 19 ? 4 : 5; }

// The menu line (1..8) of `spell` in the hero's list, 0 if it has none.
int LineOf(const Knowledge& k, int slot, int spell) {
    for (size_t i = 0; i < k.spells[slot].size(); ++i)
        if (k.spells[slot][i] == spell) return int(i) + 1;
    return 0;
}

struct Keys {
    testing_support::DriverTurn& turn;
    long t;
    void Press(int code, int times = 1) {
        for (int i = 0; i < times; ++i, t += 600) turn.Press(code, t, 200);
    }
};

constexpr int kEnterKey = 28, kLeftKey = 75, kRightKey = 77, kDownKey = 80;

// The enemy picker starts on the lowest fighting position and moves right
// to the next fighting one.
void PickEnemyAt(Keys& keys, const testing_support::BattleCommand& c, int target) {
    int steps = 0;
    for (int e = 1; e < target; ++e) steps += c.enemyHp[e] > 0;
    keys.Press(kRightKey, steps);
    keys.Press(kEnterKey);
}

// The hero picker starts on status column 3 (hero 1); columns left to
// right hold slots 4, 2, 1, 3, 5.
void PickHeroAt(Keys& keys, int slot) {
    static const int column[6] = {0, 3, 2, 4, 1, 5};
    const int d = column[slot] - 3;
    keys.Press(d < 0 ? kLeftKey : kRightKey, d < 0 ? -d : d);
    keys.Press(kEnterKey);
}

void CastFromMenu(Keys& keys, int line) {
    keys.Press(kRightKey);  // the magic icon
    keys.Press(kEnterKey);
    keys.Press(kDownKey, line - 1);
    keys.Press(kEnterKey);
}

void CarefulCommand(const Knowledge& k, const testing_support::BattleCommand& c, Keys& keys) {
    const int s = c.slot;
    // A hero below half HP, the weakest first.
    int low = 0, lowCount = 0;
    for (int h = 1; h <= 5; ++h)
        if (c.hp[h] > 0 && 2 * c.hp[h] < c.hpMax[h]) {
            ++lowCount;
            if (low == 0 || c.hp[h] * c.hpMax[low] < c.hp[low] * c.hpMax[h]) low = h;
        }
    const int healOne = LineOf(k, s, 1), healAll = LineOf(k, s, 2);
    const bool canOne = healOne && c.mp[s] >= k.cost[1], canAll = healAll && c.mp[s] >= k.cost[2];
    if (low && (canOne || canAll)) {
        if (canAll && (lowCount >= 2 || !canOne)) {
            CastFromMenu(keys, healAll);
        } else {
            CastFromMenu(keys, healOne);
            PickHeroAt(keys, low);
        }
        return;
    }
    // The weakest fighting enemy.
    int weakest = 0;
    for (int e = 1; e <= 5; ++e)
        if (c.enemyHp[e] > 0 && (weakest == 0 || c.enemyHp[e] < c.enemyHp[weakest])) weakest = e;
    if (weakest == 0) {
        keys.Press(kEnterKey, 2);
        return;
    }
    const long keep = healOne ? 2 * k.cost[1] : healAll ? k.cost[2] : 0;
    // What a blow does on the average (both rolls lie between half and all
    // of their value), against every enemy for a sweeping weapon.
    int living = 0;
    for (int e = 1; e <= 5; ++e) living += c.enemyHp[e] > 0;
    const double blow = std::max(1.0, 0.75 * (k.attack[s] - k.enemyDefense[weakest])) * (k.sweeps[s] ? living : 1);
    int best = 0, bestTarget = 0;
    for (int spell : {17, 18, 19, 22}) {
        const int line = LineOf(k, s, spell);
        if (!line || c.mp[s] - k.cost[size_t(spell)] < keep) continue;
        // The weakest enemy the spell works on.
        int target = 0;
        for (int e = 1; e <= 5; ++e)
            if (c.enemyHp[e] > 0 && k.immuneAt[e] != SpellElement(spell) && (target == 0 || c.enemyHp[e] < c.enemyHp[target]))
                target = e;
        if (!target) continue;
        if (0.75 * 2 * k.intelligence[s] - SpellOffset(spell) <= blow) continue;
        if (!best || SpellOffset(spell) < SpellOffset(best)) best = spell, bestTarget = target;
    }
    if (best) {
        CastFromMenu(keys, LineOf(k, s, best));
        PickEnemyAt(keys, c, bestTarget);
        return;
    }
    keys.Press(kEnterKey);  // attack
    if (!k.sweeps[s]) PickEnemyAt(keys, c, weakest);
}

// One battle played by the careful tactic; the mode word it left, "" if
// the program failed.
std::string CarefulBattle(const Knowledge& k, const fs::path& bin, const fs::path& work, int seed) {
    testing_support::DriverRun run;
    run.program = (bin / "fight").string();
    run.args = {"fight"};
    run.workDir = work.string();
    run.folder = (work / "drive").string();
    run.script = "500 ask\n";
    run.seed = unsigned(seed);
    bool ended = false;
    auto onAsk = [&](testing_support::DriverTurn& turn) {
        Keys keys{turn, turn.askMs + 50};
        for (const auto& line : turn.lines) {
            testing_support::BattleCommand c;
            if (line.text == "battle choice") {
                keys.Press(kEnterKey);
            } else if (testing_support::ReadBattleCommand(line.text, c)) {
                CarefulCommand(k, c, keys);
            } else if (line.text.rfind("battle end", 0) == 0) {
                ended = true;
            }
        }
        if (ended) keys.Press(kEnterKey);
        // A battle that runs past half an hour ends unfinished.
        if (turn.askMs > 1800000) turn.Stop(keys.t);
        turn.Ask(keys.t + (keys.t == turn.askMs + 50 ? 950 : 0));
    };
    const testing_support::DriverResult r = testing_support::Drive(run, onAsk);
    if (const char* keep = std::getenv("BATTLE_SIM_KEEP"); keep && *keep) {
        fs::create_directories(keep);
        fs::copy_file(testing_support::ScriptPath(run), fs::path(keep) / ("seed-" + std::to_string(seed) + ".txt"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(testing_support::TracePath(run), fs::path(keep) / ("seed-" + std::to_string(seed) + ".trace"),
                      fs::copy_options::overwrite_existing);
    }
    if (r.status != 0) return "";
    return ReadAll(work / "current" / "stat.dat");
}

constexpr long kStartMoney = 100;

// The share of the party's HP a won battle cost: what the heroes lack of
// their maximum afterwards over the maximum (a level-up adds to both).
double HpLostShare(const fs::path& work, int heroes) {
    long lack = 0, most = 0;
    for (int slot = 1; slot <= heroes; ++slot) {
        const std::vector<long> hero = NumbersOf(work / "current" / ("pdata." + std::to_string(slot)), 16);
        lack += hero[4] - std::max(0L, hero[3]);
        most += hero[4];
    }
    return most > 0 ? double(lack) / double(most) : 0.0;
}

// The party's gold: the second line of main.dat.
long MoneyOf(const fs::path& work) {
    std::istringstream in(ReadAll(work / "current" / "main.dat"));
    std::string name;
    long money = 0;
    if (!std::getline(in, name) || !(in >> money)) Fail("main.dat after the battle holds no gold");
    return money;
}

// The share that 9 battles in 10 stay at or below (the nearest rank).
double NinthDecile(std::vector<double> shares) {
    if (shares.empty()) return 0.0;
    std::sort(shares.begin(), shares.end());
    const size_t rank = (shares.size() * 9 + 9) / 10;  // ceil(0.9 n)
    return shares[rank - 1];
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
    // LEVEL is one level for everyone, or one a slot: "8,8,7".
    std::vector<int> levels;
    {
        std::istringstream in(argv[2]);
        for (std::string part; std::getline(in, part, ',');) levels.push_back(std::atoi(part.c_str()));
    }
    const int heroes = std::atoi(argv[3]), seeds = std::atoi(argv[5]);
    auto levelOf = [&](int slot) { return levels[size_t(std::min<int>(slot, int(levels.size())) - 1)]; };
    const int firstSeed = argc == 7 ? std::atoi(argv[6]) : 1;
    for (int l : levels)
        if (l < 1 || l > 99) Fail("LEVEL must be 1..99 (or one a slot: 8,8,7)");
    if (levels.empty()) Fail("LEVEL must be 1..99 (or one a slot: 8,8,7)");
    if (heroes < 1 || heroes > 5) Fail("HEROES must be 1..5");
    if (seeds < 1) Fail("SEEDS must be 1 or more");
    if (tactic != "plain" && tactic != "careful") Fail("unknown tactic " + tactic + " (known: plain, careful)");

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
    const std::vector<long> first = NumbersOf(newgame / "pdata.1", 16);
    for (int slot = 1; slot <= heroes; ++slot) {
        std::vector<long> own = NumbersOf(newgame / ("pdata." + std::to_string(slot)), 16);
        party[slot - 1] = RaisedTo(own[0] > 0 ? own : first, levelOf(slot));
    }

    Knowledge know;
    if (tactic == "careful") {
        const fs::path source = MORVANE_SOURCE_DIR;
        ReadCosts(source / "content" / "spells" / "magia.txt", know);
        ReadImmunities(source / "content" / "monsters" / "species.txt", know);
        std::vector<long> kinds, attacks;
        ReadItems(source / "content" / "items" / "catalogue.txt", kinds, attacks);
        for (int slot = 1; slot <= heroes; ++slot) {
            const std::vector<long>& hero = party[size_t(slot - 1)];
            know.intelligence[slot] = int(hero[10]);
            know.attack[slot] = int(hero[7]);
            for (int f = 13; f <= 15; ++f)
                if (hero[size_t(f)] > 0 && hero[size_t(f)] < long(attacks.size())) know.attack[slot] += int(attacks[size_t(hero[size_t(f)])]);
            know.sweeps[slot] = Sweeps(hero[13], hero[14], kinds);
            std::vector<long> list = NumbersOf(newgame / ("pftech." + std::to_string(slot)), 9);
            for (size_t i = 1; i < list.size(); ++i) know.spells[slot].push_back(int(list[i]));
        }
        if (bossNo == 2) {
            know.immuneAt[3] = int(know.immune[23]), know.immuneAt[2] = know.immuneAt[4] = int(know.immune[24]);
            know.enemyDefense[3] = double(know.defense[23]), know.enemyDefense[2] = know.enemyDefense[4] = double(know.defense[24]);
        } else if (bossNo != 0) {
            know.immuneAt[3] = int(know.immune[19]);
            know.enemyDefense[3] = double(know.defense[19]);
        } else {
            // The map's three species, items 233 to 235 of its data file
            // (items end at commas and line ends; a quoted item may hold commas).
            std::vector<std::string> items(1);
            bool quoted = false;
            for (char ch : ReadAll(game / "map" / (map + ".dat"))) {
                if (ch == '"') quoted = !quoted;
                else if (!quoted && (ch == ',' || ch == '\n')) items.emplace_back();
                else if (ch != '\r') items.back() += ch;
            }
            if (items.size() < 236) Fail("the map data of " + map + " is short");
            double sum = 0;
            for (size_t i = 232; i < 235; ++i)
                sum += double(know.defense[size_t(std::clamp(std::atol(items[i].c_str()), 1L, 29L))]);
            for (double& d : know.enemyDefense) d = sum / 3;
        }
    }

    int won = 0, lost = 0, unfinished = 0;
    std::vector<double> hpLost;  // by battle won: the share of the party's HP lost
    long goldWon = 0;
    const bool quiet = std::getenv("BATTLE_SIM_QUIET") != nullptr;
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        WriteAll(work / "current" / "main.dat",
                 "Ryahn   \r\n" + Lines({kStartMoney, 0, heroes, 50, 50}) + map + "   \r\n" + Lines({1}));
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string n = std::to_string(slot);
            WriteAll(work / "current" / ("pdata." + n), Lines(party[slot - 1]));
            for (const char* family : {"pftech.", "pctech.", "pitem."})
                WriteAll(work / "current" / (family + n), ReadAll(newgame / (family + n)));
        }
        std::vector<long> exps(5, 0);
        for (int slot = 0; slot < heroes; ++slot) {
            const long l = party[size_t(slot)][1];
            exps[size_t(slot)] = l > 1 ? 10L << (l - 1) : 0;
        }
        WriteAll(work / "current" / "pexp.dat", Lines(exps));
        WriteAll(work / "current" / "stat.dat",
                 bossNo ? "\"boss\"\r\n" + Lines({bossNo}) : std::string("\"combat\"\r\n"));

        int status = 0;
        std::string mode;
        if (tactic == "careful") {
            mode = CarefulBattle(know, bin, work, seed);
            status = mode.empty();
        } else {
            const std::string command = "cd '" + work.string() +
                                        "' && MORVANE_VIDEO=headless MORVANE_SCRIPT=script.txt MORVANE_SEED=" +
                                        std::to_string(seed) + " '" + (bin / "fight").string() + "' >/dev/null 2>fight.err";
            status = std::system(command.c_str());
            mode = ReadAll(work / "current" / "stat.dat");
        }
        const char* outcome = "unfinished";
        if (status == 0 && mode.rfind("camp", 0) == 0) {
            ++won;
            outcome = "won";
            hpLost.push_back(HpLostShare(work, heroes));
            goldWon += MoneyOf(work) - kStartMoney;
        } else if (status == 0 && mode.rfind("quit", 0) == 0) {
            ++lost;
            outcome = "lost";
        } else {
            ++unfinished;
        }
        if (!quiet) std::cout << "seed " << seed << " " << outcome << "\n";
    }
    fs::remove_all(work);
    double meanLost = 0;
    for (double share : hpLost) meanLost += share;
    if (!hpLost.empty()) meanLost /= double(hpLost.size());
    std::printf("%s%s level %s heroes %d%s: %d won, %d lost, %d unfinished of %d (%.1f %%), HP lost %.1f %% mean, "
                "%.1f %% at 9 in 10, gold %.1f\n",
                map.c_str(), bossNo ? (" boss " + std::to_string(bossNo)).c_str() : "", argv[2], heroes,
                tactic == "careful" ? " careful" : "", won, lost, unfinished, seeds, 100.0 * won / seeds,
                100.0 * meanLost, 100.0 * NinthDecile(hpLost), won ? double(goldWon) / won : 0.0);
    return 0;
}
