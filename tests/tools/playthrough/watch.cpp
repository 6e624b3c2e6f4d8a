/*
 * Follows the trace to know which programs run and which scene started last, and turns the end of
 * a history program into one checkpoint. See is fed the trace lines in order and raises pending;
 * Take lowers it and reads main.dat at that moment, so it must be called before the game moves on.
 */
#include "tests/tools/playthrough/watch.h"

#include <fstream>
#include <sstream>

#include "menu/formats/field_reader.h"

namespace playthrough {

std::string Checkpoint::Text() const {
    return "scene " + std::to_string(scene) + " stage " + std::to_string(stage) + " party " + std::to_string(party) + " at " +
           place.map + " " + std::to_string(place.x) + " " + std::to_string(place.y) + " then " + (next.empty() ? "-" : next);
}

std::vector<std::string> StateLines(const std::string& gameDir, const std::string& name) {
    std::ifstream in(gameDir + "/current/" + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void SceneWatch::See(const TraceLine& line) {
    std::istringstream words(line.event);
    std::string first, name;
    words >> first >> name;
    if (first == "run") running.push_back(name);
    if (first == "end" && !running.empty()) {
        // The innermost program is popped whatever name the end line carries.
        running.pop_back();
        if (name == "history") pending = true;
    }
    // The stream has already passed two words, so the number after "history scene" comes next.
    if (first == "history" && name == "scene") words >> scene;
}

bool SceneWatch::Take(const std::string& gameDir, Checkpoint& checkpoint) {
    if (!pending) return false;
    pending = false;
    const std::vector<std::string> main = StateLines(gameDir, "main.dat");
    checkpoint = Checkpoint{};
    checkpoint.scene = scene;
    checkpoint.next = Program();
    // The highest index used below is 7. A shorter file still counts as a checkpoint, with the
    // reason in place of the map.
    if (main.size() < 8) {
        checkpoint.place.map = "(no main.dat)";
        return true;
    }
    checkpoint.party = std::stoi(main[3]);
    // The file holds x and y before the map name, whose padding must go for it to compare equal to
    // a plain name.
    checkpoint.place = {menu::StripTrailingBlanks(main[6]), std::stoi(main[4]), std::stoi(main[5])};
    checkpoint.stage = std::stoi(main[7]);
    return true;
}

}  // namespace playthrough
