/*
 * Turns the state of a battle into key presses. ReadBattleKnowledge loads the tables that hold for
 * the whole game, KnowBattle adds the party and the enemies of one battle, and CarefulKeys answers
 * a single command box from both. They must run in that order, because KnowBattle looks up item
 * kinds, immunities and defences in the tables. A file that cannot be read counts as empty, and
 * its table entries stay zero.
 */
#include "tests/tools/playthrough/battle_tactic.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/tools/playthrough/watch.h"

namespace playthrough {

namespace {

constexpr int kEnterKey = 28, kLeftKey = 75, kRightKey = 77, kDownKey = 80;

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Text that does not start with a number counts as 0.
long Number(const std::string& text) {
    try {
        return std::stol(text);
    } catch (...) {
        return 0;
    }
}

// Patterns -1 and -2 strike every enemy: a whip in one hand and nothing,
// or a whip, in the other.
bool Sweeps(long hand1, long hand2, const std::vector<long>& kinds) {
    // An item number outside the table counts as kind 0, like an empty hand.
    auto kind = [&](long item) { return item <= 0 || item >= long(kinds.size()) ? 0 : kinds[size_t(item)]; };
    const long k1 = kind(hand1), k2 = kind(hand2);
    const int c1 = k1 == 3 ? -1 : k1 == 0 ? 0 : 9;
    // 9 marks a hand that spoils the sweep. The hands are not alike: kind 3 with kind 1 in the
    // second hand sweeps, but kind 1 in the first hand never does.
    const int c2 = k2 == 3 ? -1 : (k2 == 0 || k2 == 1 || k2 == 4 || k2 >= 6) ? 0 : 9;
    return (c1 == -1 || c2 == -1) && c1 <= 0 && c2 <= 0;
}

// None of the spells CarefulKeys tries has element 0, so an enemy with immunity 0 rules none of
// them out.
int SpellElement(int spell) { return spell == 17 || spell == 22 ? 1 : spell == 18 ? 2 : spell == 19 ? 3 : 0; }
// The amount taken off a spell's estimated damage, so the smallest offset marks the strongest
// spell: 18, then 17, 19 and 22.
int SpellOffset(int spell) { return spell == 17 ? 3 : spell == 18 ? 2 : spell == 19 ? 4 : 5; }

// The line counts from 1; 0 means the hero does not know the spell.
int LineOf(const BattleKnowledge& k, int slot, int spell) {
    for (size_t i = 0; i < k.spells[slot].size(); ++i)
        if (k.spells[slot][i] == spell) return int(i) + 1;
    return 0;
}

void Repeat(std::vector<int>& keys, int code, int times) {
    for (int i = 0; i < times; ++i) keys.push_back(code);
}

// The enemy picker starts on the lowest fighting position and moves right
// to the next fighting one.
void PickEnemyAt(std::vector<int>& keys, const CommandBox& c, int target) {
    // With enemies 2, 3 and 5 alive and 5 as the target, this counts two steps.
    int steps = 0;
    for (int e = 1; e < target; ++e) steps += c.enemyHp[e] > 0;
    Repeat(keys, kRightKey, steps);
    keys.push_back(kEnterKey);
}

// The hero picker starts on status column 3 (hero 1); columns left to
// right hold slots 4, 2, 1, 3, 5.
void PickHeroAt(std::vector<int>& keys, int slot) {
    static const int column[6] = {0, 3, 2, 4, 1, 5};
    // Slot 4 is in column 1, so d is -2 and gives two presses to the left; slot 1 needs none.
    const int d = column[slot] - 3;
    Repeat(keys, d < 0 ? kLeftKey : kRightKey, d < 0 ? -d : d);
    keys.push_back(kEnterKey);
}

void CastFromMenu(std::vector<int>& keys, int line) {
    keys.push_back(kRightKey);  // the magic icon
    keys.push_back(kEnterKey);
    Repeat(keys, kDownKey, line - 1);
    keys.push_back(kEnterKey);
}

}  // namespace

BattleKnowledge ReadBattleKnowledge(const std::string& sourceDir) {
    BattleKnowledge k;
    std::istringstream spells(ReadAll(sourceDir + "/content/spells/magia.txt"));
    for (std::string line; std::getline(spells, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long id, cost;
        // The id is checked against the table's size, so a row with an id outside 1 to 40 is
        // skipped.
        if (l >> id >> cost && id >= 1 && id < long(k.cost.size())) k.cost[size_t(id)] = cost;
    }
    std::istringstream species(ReadAll(sourceDir + "/content/monsters/species.txt"));
    for (std::string line; std::getline(species, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long v[9], n;
        if (!(l >> n)) continue;
        // A row needs nine numbers after its id, or it is skipped as a whole; the third is the
        // defence and the eighth the immunity.
        for (long& x : v) l >> x;
        if (l && n >= 1 && n < long(k.immune.size())) k.immune[size_t(n)] = v[7], k.defense[size_t(n)] = v[2];
    }
    std::istringstream items(ReadAll(sourceDir + "/content/items/catalogue.txt"));
    for (std::string line; std::getline(items, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        long id, kind;
        if (l >> id >> kind && id >= 1 && id < long(k.kinds.size())) k.kinds[size_t(id)] = kind;
    }
    return k;
}

void KnowBattle(BattleKnowledge& k, const std::string& gameDir, int boss) {
    for (int slot = 1; slot <= 5; ++slot) {
        const std::vector<std::string> hero = StateLines(gameDir, "pdata." + std::to_string(slot));
        // Cleared before the length check, so a slot without a full record keeps no spells from an
        // earlier battle.
        k.spells[slot].clear();
        if (hero.size() < 16) continue;
        k.intelligence[slot] = int(Number(hero[10]));
        k.attack[slot] = int(Number(hero[11]));  // strength and the equipment's bonuses
        k.sweeps[slot] = Sweeps(Number(hero[13]), Number(hero[14]), k.kinds);
        const std::vector<std::string> list = StateLines(gameDir, "pftech." + std::to_string(slot));
        // The first line of the list is passed over, and at most eight spells are taken.
        for (size_t i = 1; i < list.size() && i <= 8; ++i) k.spells[slot].push_back(int(Number(list[i])));
    }
    // Immunities of the battle before must not linger; an ordinary battle leaves them all at 0.
    for (int e = 0; e < 6; ++e) k.immuneAt[e] = 0;
    // Boss 2 is species 23 in position 3 with species 24 on both sides.
    if (boss == 2) {
        k.immuneAt[3] = int(k.immune[23]), k.immuneAt[2] = k.immuneAt[4] = int(k.immune[24]);
        k.enemyDefense[3] = double(k.defense[23]), k.enemyDefense[2] = k.enemyDefense[4] = double(k.defense[24]);
        return;
    }
    if (boss != 0) {
        k.immuneAt[3] = int(k.immune[19]);
        k.enemyDefense[3] = double(k.defense[19]);
        return;
    }
    // The map's three species, values 233 to 235 of its data file.
    const std::vector<std::string> main = StateLines(gameDir, "main.dat");
    std::string map = main.size() > 6 ? main[6] : "";
    while (!map.empty() && map.back() == ' ') map.pop_back();
    // Values end at a comma or a line end outside quotes. The first one has index 0, so value 233
    // is at index 232.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (char ch : ReadAll(gameDir + "/map/" + map + ".dat")) {
        if (ch == '"') quoted = !quoted;
        else if (!quoted && (ch == ',' || ch == '\n')) values.emplace_back();
        else if (ch != '\r') values.back() += ch;
    }
    double sum = 0;
    // The clamp keeps the index inside the table, so unreadable text counts as species 1. Defences
    // of 10, 20 and 30 give 20 for every position; a file too short gives 0.
    if (values.size() >= 236)
        for (size_t i = 232; i < 235; ++i) sum += double(k.defense[size_t(std::clamp(Number(values[i]), 1L, 29L))]);
    for (double& d : k.enemyDefense) d = sum / 3;
}

std::vector<int> CarefulKeys(const BattleKnowledge& k, const CommandBox& c) {
    std::vector<int> keys;
    const int s = c.slot;
    int low = 0, lowCount = 0;
    for (int h = 1; h <= 5; ++h)
        if (c.hp[h] > 0 && 2 * c.hp[h] < c.hpMax[h]) {
            ++lowCount;
            // Compares shares of HP without dividing: 15 of 50 against 20 of 100 is 1500 < 1000,
            // so the hero with 20 of 100 stays the lowest.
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
        return keys;
    }
    int weakest = 0;
    // Enemies are compared by plain HP, and a tie goes to the lower position.
    for (int e = 1; e <= 5; ++e)
        if (c.enemyHp[e] > 0 && (weakest == 0 || c.enemyHp[e] < c.enemyHp[weakest])) weakest = e;
    if (weakest == 0) {
        keys = {kEnterKey, kEnterKey};
        return keys;
    }
    // If "heal one" costs 4, 8 MP are kept back; a hero without a heal keeps nothing.
    const long keep = healOne ? 2 * k.cost[1] : healAll ? k.cost[2] : 0;
    int living = 0;
    for (int e = 1; e <= 5; ++e) living += c.enemyHp[e] > 0;
    // Attack 40 against defence 20 gives 15, or 45 for a sweep over three living enemies; the
    // factor for one enemy is never below 1.
    const double blow = std::max(1.0, 0.75 * (k.attack[s] - k.enemyDefense[weakest])) * (k.sweeps[s] ? living : 1);
    int best = 0, bestTarget = 0;
    for (int spell : {17, 18, 19, 22}) {
        const int line = LineOf(k, s, spell);
        if (!line || c.mp[s] - k.cost[size_t(spell)] < keep) continue;
        int target = 0;
        for (int e = 1; e <= 5; ++e)
            if (c.enemyHp[e] > 0 && k.immuneAt[e] != SpellElement(spell) && (target == 0 || c.enemyHp[e] < c.enemyHp[target]))
                target = e;
        if (!target) continue;
        // With intelligence 20, spell 17 gives 30 - 3 = 27: it is cast when a blow gives 15, but
        // not when a sweep gives 45.
        if (0.75 * 2 * k.intelligence[s] - SpellOffset(spell) <= blow) continue;
        if (!best || SpellOffset(spell) < SpellOffset(best)) best = spell, bestTarget = target;
    }
    if (best) {
        CastFromMenu(keys, LineOf(k, s, best));
        PickEnemyAt(keys, c, bestTarget);
        return keys;
    }
    keys.push_back(kEnterKey);  // attack
    // A sweep strikes every enemy, so no keys for the picker follow.
    if (!k.sweeps[s]) PickEnemyAt(keys, c, weakest);
    return keys;
}

}  // namespace playthrough
