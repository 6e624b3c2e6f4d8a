// The story scenes of "data\scenes.dat" (Portuguese) and "data\scenes.dt2"
// (English), as the data builder writes them from the scene scripts: the
// shops' prices, then each scene as a list of steps, in the order they are
// played.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace history {

enum class StepKind {
    kMusic,     // name: the song file; number: its length in ticks
    kPicture,   // name: the background file, "" for none
    kPortrait,  // name: the face beside the pages ("RRyahn"), "" for none
    kPage,      // lines: the three lines of the window
    kStage,     // number: the new story stage
    kJoin,      // number: the party slot whose hero joins
    kItem,      // number: the item given
    kMoney,     // number: the money given
    kMove,      // name: the map; x, y: the cell
    kHeal,
    kInn,       // number: the price of a night
    kShop,      // wares: the item ids on offer
    kNext,      // name: camp, boss or quit; number: the boss
};

struct SceneStep {
    StepKind kind = StepKind::kHeal;
    std::string name;
    int32_t number = 0;
    int16_t x = 0, y = 0;
    std::string lines[3];
    std::vector<int16_t> wares;
};

struct Scene {
    int16_t number = 0;
    std::vector<SceneStep> steps;  // the last is always kNext
};

struct SceneBook {
    std::string fileName;
    std::map<int16_t, int32_t> prices;  // item id -> what a shop asks for it
    std::vector<Scene> scenes;
};

// The catalogue of the language in force. Fatal, naming the file, when it
// is missing or damaged: a value that is not what its record calls for, a
// scene that does not end in its next word, or no "end" after the last.
SceneBook ReadSceneBook();
SceneBook ReadSceneBookFrom(const std::string& dosName);

// Looks up every item the scene gives or sells in the item catalogue, so
// that a damaged scene stops before it shows anything: Fatal, naming the
// catalogue, for an item it does not hold.
void CheckSceneItems(const Scene& scene);

// nullptr when the book holds no scene of that number.
const Scene* FindScene(const SceneBook& book, int16_t number);

// What a shop asks for an item, 0 for an item it neither sells nor buys.
int32_t ItemPrice(const SceneBook& book, int16_t id);

}  // namespace history
