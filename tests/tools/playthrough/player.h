// The playthrough's player: follows the route goal after goal and answers
// whatever the session shows, from what the trace says and what the state
// files of current\ hold. At every ask it adds the keys of its next move
// and the next ask to the script; the script so grown is the recording.
//
// How it plays: on the title it picks Start or Continue; in exploration it
// walks the planner's shortest walk a few steps at a time (one short press
// of an arrow a step), faces and looks with the action key, opens the
// field menu to save or quit; in a scene it confirms every page, says yes
// at an inn and buys from the list at a shop; in a battle it plays the
// careful tactic (battle_tactic.h) at each command box and presses Enter
// past the victory's messages (HP at a level-up). After a battle a hero
// under half HP drinks a potion of their backpack through the field menu's
// Item screen; a hero under half HP with none left, one under 60 % without
// a potion, or one who is down sends the party to rest at the route's inn
// first; a lost battle is taken up from the last save, after the training
// before it once more, until the weakest hero has gained a level, and with
// rests sooner (10 % of HP more for each fall since that save).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/playthrough/asking.h"
#include "tests/tools/playthrough/battle_tactic.h"
#include "tests/tools/playthrough/route.h"
#include "tests/tools/playthrough/watch.h"
#include "tests/tools/playthrough/world.h"

namespace playthrough {

struct Player {
    Player(World world, std::vector<Goal> goals, std::map<int, std::vector<int>> wares, std::string gameDir, BattleKnowledge knowledge);

    // The AskHandler of the session.
    std::string Answer(uint64_t askMs, const std::vector<TraceLine>& fresh);

    bool Finished() const { return finished; }
    const std::string& Failure() const { return failure; }
    size_t GoalIndex() const { return gi; }
    const std::vector<std::pair<uint64_t, Checkpoint>>& Checkpoints() const { return checkpoints; }
    // When the first boss's goal was reached (0: not yet).
    uint64_t FirstPartMs() const { return firstPartMs; }
    // When the first hero joined after a Continue (0: none did).
    uint64_t HeroJoinedMs() const { return heroJoinedMs; }
    int Battles() const { return battles; }
    int GameOvers() const { return gameOvers; }

private:
    World world;
    std::vector<Goal> goals;
    std::map<int, std::vector<int>> wares;  // scene number -> its wares in order
    std::string gameDir;
    BattleKnowledge knowledge;
    std::vector<std::string> battleLines;  // the battle's lines of this ask
    bool battleEnded = false;
    int bonusTurn[6] = {};  // by party slot: the bonus points dealt so far
    int routeDetours = 1000;  // the route's "detours N"

    size_t gi = 0;
    SceneWatch watch;
    bool standing = false;
    Place at;
    int facing = 2;
    int lastScene = -1;
    bool sceneEnded = false;
    std::string prompt;  // the last waiting line not yet answered
    uint64_t promptAt = 0, dialogAt = 0, lastNews = 0, lastPress = 0;
    bool sceneJustEnded = false, fightJustEnded = false, fightAfterScene = false;
    bool checkHurt = false, bossWon = false, lostBattle = false;
    std::string savingTo;
    int resumeSlot = 0, buyingFor = 1;
    Goal lastTrain;
    bool retrain = false;
    int retrainLevel = 0;
    int fallsSinceSave = 0;
    int potionsUsed = 0, refreshes = 0, detoursThisGoal = 0;
    bool lookPressed = false, lookDone = false;
    bool menuSent = false;
    bool sawSave = false;
    size_t purchase = 0;
    int trainLeg = 0;
    bool detour = false;  // resting at the inn before the goal goes on
    Place restInn;
    bool haveRestInn = false;
    int lastSaveSlot = 0;
    size_t lastSaveGoal = 0;
    int extraLevels = 0;
    int gameOvers = 0, battles = 0;
    bool finished = false;
    std::string failure;
    std::vector<std::pair<uint64_t, Checkpoint>> checkpoints;  // with the ask that took each
    uint64_t firstPartMs = 0, heroJoinedMs = 0;
    bool continued = false;
    std::string out;  // the lines of this answer
    uint64_t now = 0;

    void See(const TraceLine& line);
    void Press(int code, uint64_t at, int holdMs = 150);
    void AskAt(uint64_t at);
    void Fail(const std::string& why);
    void NextGoal();
    void Act();
    void ActOnTitle(const Goal& g);
    void ActInFight();
    void ActInHistory(const Goal& g);
    void ActInRoam(const Goal& g);
    void WalkTowards(const std::function<bool(const Place&)>& goal, const std::string& what);
    // Presses each key `spacing` apart from now on; returns when the last is done.
    uint64_t KeySequence(const std::vector<int>& keys, uint64_t spacing, bool ask = true);
    bool PartyHurt() const;
    // A hero of the party at 0 HP.
    bool HeroDown() const;
    // The rest inn is a shorter walk from here than the goal's cell.
    bool InnNearer(const Goal& g) const;
    // pdata.N of every hero of the party, slot 1 first.
    std::vector<std::vector<std::string>> PartyRecords() const;
    // A hero, not down, with a potion in the backpack and short of HP, or a
    // tonic and short of MP (its slot and place). onlyLow: short means under
    // half HP or a third of MP (after a battle); else anything short of full.
    bool HeroWithRemedy(bool onlyLow, int& slot, int& place) const;
    // The field menu's Item screen: the hero of `slot` uses the item of `place`.
    void UseItem(int slot, int place);
    bool PartyAtLevel(int level) const;
    int LowestLevel() const;
    int MaxDetours() const;
    int Stage() const;
};

}  // namespace playthrough
