// The level estimate behind content/monsters/BALANCE.md: the levels a
// party has on each map after exploring the maps before it once.
//
//   level_estimate
//
// It reads the sources (content/maps/*.txt, content/monsters/species.txt,
// content/newgame/pexp.dat) and walks each map of the story's order on a
// tour from its arrival cell to the nearest thing not seen yet: every
// chest, person and talk spot (a walkable cell beside it), the joining
// and boss triggers, and one exit to each neighbour, along shortest
// walkable paths. A battle comes every E steps on the average (a step has
// a chance of 1 in the range, which shrinks by 3 a step while above 10);
// it brings 1 to n + 1 enemies for a party of n (6 counts as 5), each worth
// the mean experience of the map's three species, shared by the n heroes.
// A hero who joins comes at his own experience; a level comes at 10 x 2^L.
// One line a map: steps walked, battles, levels on arrival and on leaving.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Exit {
    int x, y, toX, toY;
    std::string to;
};
struct Spot {
    int x, y, scene = 0;
    bool beside = false;  // used from a cell beside it (chest, person, talk)
};
struct MapSource {
    std::vector<std::string> grid;  // 100 rows of 100 cells
    std::vector<Exit> exits;
    std::vector<Spot> spots;
    std::vector<Spot> story;
    int range = 0;
    std::array<int, 3> monsters{1, 1, 1};
};

// The story's order of first visits, and which scene adds which slot.
const char* const kOrder[] = {"t1",       "floresta", "mina",  "passo", "cidade", "castelo",
                              "castelo2", "porao",    "ermo",  "mina2", "dragon", "dragon2"};
int JoiningSlot(int scene) { return scene == 2 ? 2 : scene == 3 ? 3 : scene == 6 ? 4 : scene == 7 ? 5 : 0; }
constexpr int kFirstBossScene = 4;

[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "level_estimate: " << why << "\n";
    std::exit(2);
}

bool Walkable(char c) { return c == ' ' || c == ',' || (c >= 'i' && c <= 'o') || c == '.'; }

MapSource LoadMap(const fs::path& file) {
    std::ifstream in(file);
    if (!in) Fail("cannot read " + file.string());
    MapSource m;
    std::string line;
    bool grid = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (grid) {
            if (m.grid.size() < 100) m.grid.push_back((line + std::string(100, '#')).substr(0, 100));
            continue;
        }
        line = line.substr(0, line.find('#'));
        std::istringstream l(line);
        std::string word;
        if (!(l >> word)) continue;
        if (word == "grid") {
            grid = true;
        } else if (word == "exit") {
            Exit e;
            l >> e.x >> e.y >> e.toX >> e.toY >> e.to;
            m.exits.push_back(e);
        } else if (word == "chest" || word == "person" || word == "talk") {
            Spot s;
            l >> s.x >> s.y;
            s.beside = true;
            m.spots.push_back(s);
        } else if (word == "story") {
            Spot s;
            l >> s.x >> s.y >> s.scene;
            m.story.push_back(s);
        } else if (word == "range") {
            l >> m.range;
        } else if (word == "monsters") {
            l >> m.monsters[0] >> m.monsters[1] >> m.monsters[2];
        }
    }
    if (m.grid.size() != 100) Fail(file.string() + " has no grid of 100 rows");
    return m;
}

// Steps from `from` to every cell the party can walk to.
std::map<std::pair<int, int>, int> Distances(const MapSource& m, std::pair<int, int> from) {
    std::map<std::pair<int, int>, int> d{{from, 0}};
    std::deque<std::pair<int, int>> queue{from};
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 1 || nx > 100 || ny < 1 || ny > 100 || d.count({nx, ny}) || !Walkable(m.grid[ny - 1][nx - 1]))
                continue;
            d[{nx, ny}] = d[{x, y}] + 1;
            queue.push_back({nx, ny});
        }
    }
    return d;
}

double StepsPerBattle(int range) {
    double steps = 0, noBattleYet = 1;
    for (int r = range; noBattleYet > 1e-12;) {
        steps += noBattleYet;
        noBattleYet *= 1 - 1.0 / r;
        if (r > 10) r -= 3;
    }
    return steps;
}

int LevelOf(double experience) {
    int level = 1;
    while (level < 100 && experience >= std::ldexp(10.0, level)) ++level;
    return level;
}

struct Goal {
    std::vector<std::pair<int, int>> cells;
    int scene = 0;
};

std::string Levels(const std::vector<int>& party, const double* experience) {
    std::string text;
    for (int slot : party) text += (text.empty() ? "" : ", ") + std::to_string(LevelOf(experience[slot]));
    return text;
}

}  // namespace

int main() {
    const fs::path content = fs::path(MORVANE_SOURCE_DIR) / "content";
    std::map<int, double> expOf;
    {
        std::ifstream in(content / "monsters" / "species.txt");
        if (!in) Fail("cannot read the monster list");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream l(line);
            int n;
            double v[9];
            if (!(l >> n)) continue;
            for (double& x : v) l >> x;
            if (l) expOf[n] = v[7];
        }
    }
    double experience[6] = {};
    {
        std::ifstream in(content / "newgame" / "pexp.dat");
        for (int slot = 1; slot <= 5 && in >> experience[slot];) ++slot;
    }
    std::vector<int> party{1};
    std::string previous = "vila";
    std::printf("%-9s %6s %7s  %-28s %s\n", "map", "walked", "battles", "levels on arrival", "on leaving");
    for (const char* name : kOrder) {
        const fs::path file = content / "maps" / (std::string(name) + ".txt");
        if (!fs::exists(file)) continue;
        const MapSource m = LoadMap(file);
        // Arrival: the previous map's exit into this one, else any map's.
        std::vector<std::pair<int, int>> arrivals;
        for (const Exit& e : LoadMap(content / "maps" / (previous + ".txt")).exits)
            if (e.to == name) arrivals.push_back({e.toX, e.toY});
        for (const auto& entry : fs::directory_iterator(content / "maps"))
            if (arrivals.empty() && entry.path().extension() == ".txt" && entry.path().stem() != "README")
                for (const Exit& e : LoadMap(entry.path()).exits)
                    if (e.to == name) arrivals.push_back({e.toX, e.toY});
        if (arrivals.empty()) Fail(std::string("no exit leads to ") + name);
        // Aldara's people join in its castle's scenes, which the tour does
        // not walk through.
        if (std::string(name) == "cidade")
            for (int slot : {4, 5})
                if (std::find(party.begin(), party.end(), slot) == party.end()) party.push_back(slot);
        const std::string onArrival = Levels(party, experience);

        std::vector<Goal> goals;
        for (const Spot& s : m.spots) goals.push_back({{{s.x + 1, s.y}, {s.x - 1, s.y}, {s.x, s.y + 1}, {s.x, s.y - 1}}, 0});
        std::vector<std::string> neighbours;
        for (const Exit& e : m.exits)
            if (std::find(neighbours.begin(), neighbours.end(), e.to) == neighbours.end()) {
                neighbours.push_back(e.to);
                goals.push_back({{{e.x, e.y}}, 0});
            }
        const bool bossHere = std::string(name) == "mina";
        std::map<int, Goal> scenes;
        for (const Spot& s : m.story)
            if (JoiningSlot(s.scene) != 0 || (bossHere && s.scene == kFirstBossScene)) {
                scenes[s.scene].scene = s.scene;
                scenes[s.scene].cells.push_back({s.x, s.y});
            }
        Goal boss;
        for (auto& [scene, goal] : scenes)
            if (scene == kFirstBossScene) boss = goal;
            else goals.push_back(goal);
        if (!boss.cells.empty()) goals.push_back(boss);  // the guardian last

        const double perBattle = StepsPerBattle(m.range);
        double meanExp = 0;
        for (int s : m.monsters) meanExp += expOf.count(s) ? expOf[s] / 3 : 0;
        std::pair<int, int> at = arrivals.front();
        int walked = 0;
        double battles = 0;
        std::string atBoss, joins;
        while (!goals.empty()) {
            const auto d = Distances(m, at);
            // The nearest goal, the guardian only when nothing else is left.
            size_t best = goals.size();
            int bestSteps = 0;
            std::pair<int, int> bestCell;
            for (size_t g = 0; g < goals.size(); ++g) {
                if (goals[g].scene == kFirstBossScene && bossHere && goals.size() > 1) continue;
                for (const auto& cell : goals[g].cells)
                    if (auto it = d.find(cell); it != d.end() && (best == goals.size() || it->second < bestSteps))
                        best = g, bestSteps = it->second, bestCell = cell;
            }
            if (best == goals.size()) break;  // what is left cannot be reached
            const Goal goal = goals[best];
            goals.erase(goals.begin() + long(best));
            if (m.range > 0) {
                const int n = int(party.size());
                double enemies = 0;
                for (int k = 1; k <= n + 1; ++k) enemies += std::min(k, 5);
                enemies /= n + 1;
                const double fights = bestSteps / perBattle;
                for (int slot : party) experience[slot] += fights * enemies * meanExp / n;
                battles += fights;
            }
            walked += bestSteps;
            at = bestCell;
            if (int slot = JoiningSlot(goal.scene); slot != 0 && std::find(party.begin(), party.end(), slot) == party.end()) {
                party.push_back(slot);
                joins += "  (slot " + std::to_string(slot) + " joins after " + std::to_string(walked) + " steps: " +
                         Levels(party, experience) + ")";
            }
            if (goal.scene == kFirstBossScene && bossHere) atBoss = Levels(party, experience);
        }
        std::printf("%-9s %6d %7.0f  %-28s %s%s%s\n", name, walked, battles, onArrival.c_str(),
                    Levels(party, experience).c_str(), joins.c_str(),
                    atBoss.empty() ? "" : ("  (the guardian: " + atBoss + ")").c_str());
        previous = name;
    }
    return 0;
}
