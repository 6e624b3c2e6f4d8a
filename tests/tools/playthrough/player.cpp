#include "tests/tools/playthrough/player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace playthrough {

namespace {

constexpr int kEsc = 1, kEnter = 28, kUp = 72, kLeft = 75, kRight = 77, kDown = 80, kDel = 83;
constexpr int kArrow[5] = {0, kUp, kDown, kLeft, kRight};

// A step takes 12 frames across and 16 down at the slowest walking speed,
// each paced by the retrace (across twice): the press of the next step
// comes after the step before has ended, so each press is one step.
constexpr uint64_t kStepAcrossMs = 420, kStepDownMs = 320;
constexpr size_t kStepsAtOnce = 5;
// A widget is drawn and listening this long after it said it waits.
constexpr uint64_t kWidgetReadyMs = 600;
constexpr uint64_t kMenuKeyMs = 800;
// Item 1 brings its holder back to full HP.
constexpr int kPotion = 1;
// Item 2 brings its holder back to full MP.
constexpr int kTonic = 2;
// A party with a hero below this share of HP after a battle, and no potion
// for it, goes to rest.
constexpr int kRestBelowPercent = 40;
int RestBelowPercent() {
    const char* chosen = std::getenv("PLAYTHROUGH_REST_PERCENT");
    return chosen && *chosen ? std::atoi(chosen) : kRestBelowPercent;
}
// A safeguard against a party that keeps drinking for ever: far more
// potions and tonics than a whole game buys.
constexpr int kMostPotions = 400;
// A playthrough that has not reached its end in this much game time is
// going round in circles.
constexpr uint64_t kLongestGameMs = 8ull * 3600 * 1000;

int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

Player::Player(World w, std::vector<Goal> g, std::map<int, std::vector<int>> shopWares, std::string dir, BattleKnowledge k)
    : world(std::move(w)), goals(std::move(g)), wares(std::move(shopWares)), gameDir(std::move(dir)), knowledge(std::move(k)) {}

void Player::Press(int code, uint64_t at, int holdMs) {
    out += std::to_string(at) + " key " + std::to_string(code) + " down\n";
    out += std::to_string(at + uint64_t(holdMs)) + " key " + std::to_string(code) + " up\n";
}

void Player::AskAt(uint64_t at) {
    if (out.find(" ask\n") != std::string::npos) return;
    out += std::to_string(at) + " ask\n";
}

void Player::Fail(const std::string& why) {
    if (failure.empty()) failure = why;
    finished = true;
}

uint64_t Player::KeySequence(const std::vector<int>& keys, uint64_t spacing, bool ask) {
    uint64_t t = now + 10;
    for (int key : keys) {
        Press(key, t, 200);
        t += spacing;
    }
    if (ask) AskAt(t + 1000);
    return t;
}

int Player::Stage() const {
    const std::vector<std::string> main = StateLines(gameDir, "main.dat");
    return main.size() >= 8 ? Number(main[7]) : 0;
}

std::vector<std::vector<std::string>> Player::PartyRecords() const {
    const std::vector<std::string> main = StateLines(gameDir, "main.dat");
    const int party = main.size() >= 8 ? Number(main[3]) : 1;
    std::vector<std::vector<std::string>> heroes;
    for (int slot = 1; slot <= party; ++slot) heroes.push_back(StateLines(gameDir, "pdata." + std::to_string(slot)));
    return heroes;
}

bool Player::PartyHurt() const {
    // Each fall since the last save makes the party rest sooner: the same
    // choices would meet the same end.
    const int percent = std::min(90, RestBelowPercent() + 10 * fallsSinceSave);
    for (const std::vector<std::string>& hero : PartyRecords())
        if (hero.size() >= 5 && 100 * Number(hero[3]) < percent * Number(hero[4])) return true;
    return false;
}

bool Player::HeroDown() const {
    for (const std::vector<std::string>& hero : PartyRecords())
        if (hero.size() >= 5 && Number(hero[3]) == 0) return true;
    return false;
}

bool Player::InnNearer(const Goal& g) const {
    std::vector<Step> toInn, toGoal;
    const Place inn = restInn, target = g.place;
    const int stage = Stage();
    if (!world.Walk(at, stage, [inn](const Place& p) { return p == inn; }, toInn)) return false;
    if (!world.Walk(at, stage, [target](const Place& p) { return p == target; }, toGoal)) return true;
    return toInn.size() < toGoal.size();
}

bool Player::HeroWithRemedy(bool onlyLow, int& slot, int& place) const {
    const std::vector<std::vector<std::string>> heroes = PartyRecords();
    for (slot = 1; slot <= int(heroes.size()); ++slot) {
        const std::vector<std::string>& hero = heroes[size_t(slot - 1)];
        if (hero.size() < 7 || Number(hero[3]) == 0) continue;
        const int hp = Number(hero[3]), hpMax = Number(hero[4]), mp = Number(hero[5]), mpMax = Number(hero[6]);
        const bool wantsHp = onlyLow ? 2 * hp < hpMax : hp < hpMax;
        const bool wantsMp = onlyLow ? 3 * mp < mpMax : mp < mpMax;
        const std::vector<std::string> bag = StateLines(gameDir, "pitem." + std::to_string(slot));
        const int count = bag.empty() ? 0 : Number(bag[0]);
        for (place = 1; place <= count && place < int(bag.size()); ++place) {
            const int item = Number(bag[size_t(place)]);
            if ((item == kPotion && wantsHp) || (item == kTonic && wantsMp)) return true;
        }
    }
    return false;
}

void Player::UseItem(int slot, int place) {
    std::vector<int> keys = {kEnter, kDown, kEnter};
    for (int k = 1; k < slot; ++k) keys.push_back(kDown);
    keys.push_back(kEnter);
    for (int k = 1; k < place; ++k) keys.push_back(kDown);
    keys.push_back(kEnter);  // the item
    keys.push_back(kEnter);  // Use
    keys.push_back(kEsc);    // and out of the menu
    KeySequence(keys, kMenuKeyMs);
    standing = false;
}

int Player::LowestLevel() const {
    int lowest = 99;
    for (const std::vector<std::string>& hero : PartyRecords())
        if (hero.size() >= 2) lowest = std::min(lowest, Number(hero[1]));
    return lowest;
}

bool Player::PartyAtLevel(int level) const {
    for (const std::vector<std::string>& hero : PartyRecords())
        if (hero.size() < 2 || Number(hero[1]) < level) return false;
    return true;
}

void Player::See(const TraceLine& line) {
    watch.See(line);
    std::istringstream words(line.event);
    std::string first, second;
    words >> first >> second;
    if (first == "run") {
        standing = false;
        if (second == "fight") {
            fightAfterScene = sceneJustEnded;
            battleEnded = false;
        }
        if (second == "roam" && fightJustEnded) checkHurt = true;
        sceneJustEnded = false;
        if (second == "savegame") {
            std::string slot;
            words >> slot;
            savingTo = slot;
        }
    } else if (first == "end") {
        standing = false;
        int status = 0;
        words >> status;
        if (second == "history") {
            sceneJustEnded = true;
            sceneEnded = true;
        }
        if (second == "fight") {
            ++battles;
            fightJustEnded = true;
        }
        if (second == "savegame" && status == 0 && savingTo.rfind("S", 0) == 0) sawSave = true;
    } else if (first == "roam") {
        if (second == "at") {
            int x = 0, y = 0, f = 2;
            std::string map;
            words >> map >> x >> y >> f;
            at = {map, x, y};
            facing = f;
            standing = true;
        } else if (second == "message" || second == "chest") {
            standing = false;
            dialogAt = line.ms;
            if (lookPressed) lookDone = true;
        }
    } else if (first == "history") {
        if (second == "scene") {
            words >> lastScene;
            sceneEnded = false;
        } else {
            prompt = line.event;
            promptAt = line.ms;
        }
    } else if (first == "title") {
        prompt = line.event;
        promptAt = line.ms;
    } else if (first == "battle") {
        battleLines.push_back(line.event);
        if (second == "end") {
            battleEnded = true;
            std::string outcome;
            words >> outcome;
            if (outcome == "won" && fightAfterScene) bossWon = true;
            if (outcome == "lost") lostBattle = true;
        }
    }
}

int Player::MaxDetours() const {
    const char* chosen = std::getenv("PLAYTHROUGH_DETOURS");
    return chosen && *chosen ? std::atoi(chosen) : routeDetours;
}

void Player::NextGoal() {
    detoursThisGoal = 0;
    if (std::getenv("PLAYTHROUGH_LOG") && gi < goals.size()) {
        const std::vector<std::string> main = StateLines(gameDir, "main.dat");
        std::string levels;
        for (const std::vector<std::string>& hero : PartyRecords())
            levels += (levels.empty() ? "" : ",") + (hero.size() > 1 ? hero[1] : std::string("?"));
        std::fprintf(stderr, "%llu ms: done route line %d: %s ($%s, levels %s)\n", (unsigned long long)now, goals[gi].line,
                     goals[gi].text.c_str(), main.size() > 1 ? main[1].c_str() : "?", levels.c_str());
    }
    // The scene goal that called a boss ends once the battle is over, so
    // the win is kept for the boss goal that follows it.
    if (goals[gi].kind == "boss") bossWon = false;
    ++gi;
    lastScene = -1;
    sceneEnded = false;
    lookPressed = lookDone = false;
    menuSent = false;
    sawSave = false;
    purchase = 0;
    trainLeg = 0;
    if (gi >= goals.size()) Fail("the route ended before the game did");
}

std::string Player::Answer(uint64_t askMs, const std::vector<TraceLine>& fresh) {
    out.clear();
    battleLines.clear();
    now = askMs;
    for (const TraceLine& line : fresh) See(line);
    if (!fresh.empty()) lastNews = askMs;
    Checkpoint checkpoint;
    if (watch.Take(gameDir, checkpoint)) {
        // Without a boss yet, the first part ends with the first hero who
        // joins after a Continue.
        if (continued && heroJoinedMs == 0 && !checkpoints.empty() && checkpoint.party > checkpoints.back().second.party)
            heroJoinedMs = askMs;
        checkpoints.push_back({askMs, checkpoint});
    }
    if (now > kLongestGameMs) Fail("still playing after " + std::to_string(kLongestGameMs / 3600000) + " hours of game time, at route line " + std::to_string(goals[gi].line));
    if (!finished) Act();
    if (finished && failure.empty()) {
        out += std::to_string(now + 2000) + " stop\n";
        return out;
    }
    if (finished) {
        out += std::to_string(now + 100) + " stop\n";
        return out;
    }
    AskAt(now + 500);
    return out;
}

void Player::Act() {
    for (int guard = 0; guard < 20 && !finished && out.empty(); ++guard) {
        const size_t before = gi;
        const Goal& g = goals[gi];
        const std::string program = watch.Program();
        if (program == "") ActOnTitle(g);
        else if (program == "history") ActInHistory(g);
        else if (program == "fight") ActInFight();
        else if (program == "roam") ActInRoam(g);
        if (gi == before) break;  // nothing more to do until the game moves on
    }
}

void Player::ActInFight() {
    uint64_t t = now + 50;
    bool pressed = false;
    auto press = [&](int code) {
        Press(code, t, 200);
        t += 600;
        pressed = true;
    };
    for (const std::string& line : battleLines) {
        CommandBox box;
        if (line == "battle choice") {
            int boss = 0;
            const std::vector<std::string> stat = StateLines(gameDir, "stat.dat");
            if (fightAfterScene && stat.size() >= 2 && stat[0].find("boss") != std::string::npos) boss = Number(stat[1]);
            KnowBattle(knowledge, gameDir, boss);
            // Arrows of a walk the battle cut short may have moved the
            // box to Flee: Left to Fight, then Enter.
            press(kLeft);
            press(kEnter);
        } else if (testing_support::ReadBattleCommand(line, box)) {
            for (int code : CarefulKeys(knowledge, box)) press(code);
        } else if (line.rfind("battle levelup ", 0) == 0) {
            // The bonus points go in turn to HP, strength, agility and
            // dexterity, as the battle simulator raises its heroes: a hero
            // with all in HP strikes the guardian's hide in vain.
            const int slot = std::atoi(line.c_str() + 15);
            if (slot < 1 || slot > 5) continue;
            const std::vector<std::string> hero = StateLines(gameDir, "pdata." + std::to_string(slot));
            const int level = hero.size() >= 2 ? Number(hero[1]) + 1 : 2;
            const int points = level <= 3 ? 3 : level <= 7 ? 4 : 5;
            for (int p = 0; p < points; ++p) {
                // The list: HP, MP, strength, agility, dexterity, intelligence.
                static const int kDowns[4] = {0, 2, 3, 4};
                for (int d = 0; d < kDowns[bonusTurn[slot] % 4]; ++d) press(kDown);
                press(kEnter);
                ++bonusTurn[slot];
            }
        }
    }
    // Past the victory's messages and the level-ups.
    if (battleEnded) press(kEnter);
    // A box that missed its keys: Enter after a long quiet.
    if (!pressed && now > lastNews + 8000 && now > lastPress + 8000) {
        press(kEnter);
        lastPress = now;
    }
    AskAt(t + (pressed ? 0 : 950));
}

void Player::ActOnTitle(const Goal& g) {
    if (prompt.rfind("title", 0) != 0) return;
    const uint64_t ready = std::max(now, promptAt + kWidgetReadyMs);
    const std::string p = prompt;
    if (p == "title wait") {
        // The ending's "quit" comes straight back to the title: its scene
        // goal is done there, not in exploration.
        if (g.kind == "scene" && sceneEnded && lastScene == g.number && gi + 1 < goals.size() && goals[gi + 1].kind == "end") {
            NextGoal();
            sceneEnded = true;
            return ActOnTitle(goals[gi]);
        }
        if (g.kind == "end" && sceneEnded) {
            finished = true;
            return;
        }
        if (g.kind != "start" && g.kind != "continue") {
            // The party fell (or the game ended early): back to the last save.
            if (lastSaveSlot == 0) return Fail("the party fell before any save, at goal line " + std::to_string(g.line));
            ++fallsSinceSave;
            if (++gameOvers > 12) return Fail("the party keeps falling, at goal line " + std::to_string(g.line));
            ++extraLevels;
            // The training that came before the save the game goes back to.
            retrain = false;
            for (size_t k = lastSaveGoal + 1; k-- > 0 && !retrain;)
                if (goals[k].kind == "train") {
                    lastTrain = goals[k];
                    retrain = true;
                }
            // The inn and the detours the route had chosen by the save.
            haveRestInn = false;
            routeDetours = 1000;
            for (size_t k = 0; k <= lastSaveGoal; ++k) {
                if (goals[k].kind == "rest") {
                    restInn = goals[k].place;
                    haveRestInn = true;
                }
                if (goals[k].kind == "detours") routeDetours = goals[k].number;
            }
            detour = false;
            gi = lastSaveGoal;
            NextGoal();
            while (gi < goals.size() && (goals[gi].kind == "quit" || goals[gi].kind == "continue")) NextGoal();
            resumeSlot = lastSaveSlot;
        }
        prompt.clear();
        Press(kEnter, ready);
        AskAt(ready + 1000);
        return;
    }
    const int slot = resumeSlot != 0 ? resumeSlot : g.kind == "continue" ? g.number : 0;
    if (p == "title menu") {
        prompt.clear();
        if (slot == 0) KeySequence({kDown, kEnter}, kMenuKeyMs);
        else KeySequence({kEnter}, kMenuKeyMs);
        return;
    }
    if (p == "title slots") {
        prompt.clear();
        std::vector<int> keys(size_t(std::max(0, slot - 1)), kDown);
        keys.push_back(kEnter);
        KeySequence(keys, kMenuKeyMs);
        resumeSlot = 0;
        continued = true;
        if (g.kind == "continue") NextGoal();
        return;
    }
}

void Player::ActInHistory(const Goal& g) {
    if (g.kind == "start") NextGoal();
    if (prompt.empty() || prompt.rfind("history", 0) != 0) {
        // A widget that missed its key: confirm again after a long quiet.
        if (now > lastNews + 6000 && now > lastPress + 6000) {
            Press(kEnter, now + 10);
            lastPress = now;
            AskAt(now + 1000);
        }
        return;
    }
    const std::string p = prompt;
    prompt.clear();
    lastPress = now;
    const Goal& goal = goals[gi];
    const bool shopping = goal.kind == "buy" && !detour;
    const uint64_t ready = std::max(now, promptAt + kWidgetReadyMs);
    now = ready;
    if (p == "history page" || p == "history ask") return void(KeySequence({kEnter}, kMenuKeyMs));
    if (p == "history shop") {
        if (shopping && purchase < goal.purchases.size()) return void(KeySequence({kEnter}, kMenuKeyMs));
        return void(KeySequence({kEsc}, kMenuKeyMs));
    }
    if (p.rfind("history list", 0) == 0) {
        if (!shopping || purchase >= goal.purchases.size()) return void(KeySequence({kEsc}, kMenuKeyMs));
        const std::vector<int>& list = wares[lastScene];
        auto found = std::find(list.begin(), list.end(), goal.purchases[purchase].item);
        if (found == list.end()) {
            Fail("shop scene " + std::to_string(lastScene) + " sells no item " + std::to_string(goal.purchases[purchase].item));
            return;
        }
        std::vector<int> keys(size_t(found - list.begin()), kDown);
        keys.push_back(kEnter);
        buyingFor = goal.purchases[purchase].slot;
        ++purchase;
        return void(KeySequence(keys, kMenuKeyMs));
    }
    if (p == "history member") {
        std::vector<int> keys(size_t(std::max(0, buyingFor - 1)), kDown);
        keys.push_back(kEnter);
        return void(KeySequence(keys, kMenuKeyMs));
    }
    KeySequence({kEnter}, kMenuKeyMs);
}

void Player::WalkTowards(const std::function<bool(const Place&)>& goal, const std::string& what) {
    std::vector<Step> steps;
    if (!world.Walk(at, Stage(), goal, steps)) return Fail("no walk from " + Describe(at) + " to " + what);
    if (steps.empty()) return;
    uint64_t t = now + 10;
    for (size_t k = 0; k < steps.size() && k < kStepsAtOnce; ++k) {
        if (k > 0 && steps[k].direction != steps[0].direction) break;
        Press(kArrow[steps[k].direction], t, 40);
        t += steps[k].direction <= 2 ? kStepDownMs : kStepAcrossMs;
        if (steps[k].changesMap) break;
    }
    standing = false;
    AskAt(t + 250);
}

void Player::ActInRoam(const Goal& g) {
    if (!standing) {
        // A message or a chest's window waits for its confirmation.
        if (dialogAt != 0 && now >= dialogAt + 800) {
            Press(kEnter, now + 10, 200);
            AskAt(now + 800);
        }
        return;
    }
    dialogAt = 0;
    if (checkHurt) {
        checkHurt = false;
        fightJustEnded = false;
        // A hero under half HP drinks a potion of their own backpack; the
        // party looks again once the menu is closed.
        int slot = 0, place = 0;
        if (potionsUsed < kMostPotions && HeroWithRemedy(true, slot, place)) {
            ++potionsUsed;
            checkHurt = true;
            if (std::getenv("PLAYTHROUGH_LOG"))
                std::fprintf(stderr, "%llu ms: hero %d drinks the potion of place %d\n", (unsigned long long)now, slot, place);
            return UseItem(slot, place);
        }
        // PLAYTHROUGH_DETOURS=N goes back to the inn at most N times on the
        // way to one goal (as often as it takes while training), for a far
        // goal that would otherwise be walked towards and away from for ever.
        const bool training = retrain || g.kind == "train";
        // Once the route limits the trips back, a party goes back only to an
        // inn nearer than its goal, and then also for a fallen hero (only an
        // inn raises one) when the trips are used up.
        const bool limited = MaxDetours() < 1000;
        const bool back = training || (limited ? InnNearer(g) && (detoursThisGoal < MaxDetours() || HeroDown())
                                               : detoursThisGoal < MaxDetours());
        if (haveRestInn && back && PartyHurt()) {
            detour = true;
            ++detoursThisGoal;
        }
        if (std::getenv("PLAYTHROUGH_LOG"))
            std::fprintf(stderr, "%llu ms: after a battle, %s\n", (unsigned long long)now, detour ? "to the inn" : "on");
    }
    if (detour) {
        if (sceneEnded && lastScene >= 0) {
            detour = false;
            lastScene = -1;
            sceneEnded = false;
        } else {
            const Place inn = restInn;
            return WalkTowards([inn](const Place& p) { return p == inn; }, "the inn at " + Describe(inn));
        }
    }
    if (retrain) {
        // After a fall: the last training once more, until the weakest hero
        // is a level above where the saved game left them (a battle given
        // the same party and the same keys ends the same way), then on.
        if (retrainLevel == 0) retrainLevel = std::max(lastTrain.number + extraLevels, LowestLevel() + 1);
        if (PartyAtLevel(retrainLevel)) {
            retrainLevel = 0;
            retrain = false;
        } else {
            if (at == (trainLeg == 0 ? lastTrain.place : lastTrain.other)) trainLeg ^= 1;
            const Place target = trainLeg == 0 ? lastTrain.place : lastTrain.other;
            return WalkTowards([target](const Place& p) { return p == target; }, Describe(target));
        }
    }
    const std::string& k = g.kind;
    if (k == "start" || k == "continue") return NextGoal();
    if (k == "detours") {
        routeDetours = g.number;
        return NextGoal();
    }
    if (k == "rest") {
        restInn = g.place;
        haveRestInn = true;
        return NextGoal();
    }
    if (k == "walk") {
        if (at == g.place) return NextGoal();
        const Place target = g.place;
        return WalkTowards([target](const Place& p) { return p == target; }, Describe(target));
    }
    if (k == "scene" || k == "inn" || k == "buy") {
        if (sceneEnded && lastScene >= 0) {
            if (k == "scene" && lastScene != g.number)
                return Fail("scene " + std::to_string(lastScene) + " came instead of scene " + std::to_string(g.number) + " (route line " + std::to_string(g.line) + ")");
            return NextGoal();
        }
        if (at == g.place) return Fail("the story cell " + Describe(g.place) + " called no scene (route line " + std::to_string(g.line) + ")");
        const Place target = g.place;
        return WalkTowards([target](const Place& p) { return p == target; }, Describe(target));
    }
    if (k == "refresh") {
        int slot = 0, place = 0;
        if (refreshes < 40 && HeroWithRemedy(false, slot, place)) {
            ++refreshes;
            return UseItem(slot, place);
        }
        return NextGoal();
    }
    if (k == "boss") {
        if (bossWon) {
            if (g.number == 1 && firstPartMs == 0) firstPartMs = now;
            return NextGoal();
        }
        return Fail("boss " + std::to_string(g.number) + " was not fought and won (route line " + std::to_string(g.line) + ")");
    }
    if (k == "look") {
        if (lookDone) return NextGoal();
        const Place target = g.place;
        const World& w = world;
        const int stage = Stage();
        auto beside = [target, &w, stage](const Place& p) {
            if (p.map != target.map || std::abs(p.x - target.x) + std::abs(p.y - target.y) != 1) return false;
            Place landing;
            return w.StoryAt(p, stage) < 0 && !w.ExitAt(p, landing);
        };
        if (!beside(at)) return WalkTowards(beside, "beside " + Describe(target));
        const int dir = target.y < at.y ? 1 : target.y > at.y ? 2 : target.x < at.x ? 3 : 4;
        if (facing != dir) {
            Press(kArrow[dir], now + 10, 40);
            standing = false;
            return AskAt(now + 600);
        }
        lookPressed = true;
        Press(kDel, now + 10, 150);
        standing = false;
        return AskAt(now + 1200);
    }
    if (k == "train") {
        if (PartyAtLevel(g.number + extraLevels)) return NextGoal();
        if (at == (trainLeg == 0 ? g.place : g.other)) trainLeg ^= 1;
        const Place target = trainLeg == 0 ? g.place : g.other;
        return WalkTowards([target](const Place& p) { return p == target; }, Describe(target));
    }
    if (k == "save") {
        if (menuSent) {
            if (!sawSave) return Fail("the save into slot " + std::to_string(g.number) + " did not run");
            lastSaveSlot = g.number;
            lastSaveGoal = gi;
            extraLevels = 0;  // a fall from here on trains one level above this point
            fallsSinceSave = 0;
            return NextGoal();
        }
        menuSent = true;
        std::vector<int> keys = {kEnter, kDown, kDown, kDown, kDown, kEnter, kEnter};
        for (int s = 1; s < g.number; ++s) keys.push_back(kDown);
        keys.push_back(kEnter);
        keys.push_back(kEnter);
        // The save utility runs after the yes; then the menu is left.
        const uint64_t after = KeySequence(keys, kMenuKeyMs, false) + 2500;
        Press(kEsc, after, 200);
        AskAt(after + 1500);
        return;
    }
    if (k == "quit") {
        if (menuSent) return;
        menuSent = true;
        KeySequence({kEnter, kDown, kDown, kDown, kDown, kEnter, kDown, kEnter, kEnter}, kMenuKeyMs);
        NextGoal();
        return;
    }
    if (k == "end") return Fail("exploration goes on after the last scene (route line " + std::to_string(g.line) + ")");
    Fail("goal " + k + " cannot be played in exploration");
}

}  // namespace playthrough
