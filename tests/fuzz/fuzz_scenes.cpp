// The story scenes "data\scenes.dat" / ".dt2": a book is read or refused;
// read, every scene ends in its next word, a move goes to a cell of a map
// inside the map folder, and a shop's wares are listed.
#include "extras/history/scene_book.h"
#include "menu/formats/map_names.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("data/scenes.dt2", data, size);
    history::SceneBook book;
    if (!fuzz::ReadsOrRefuses("ReadSceneBookFrom", [&] { book = history::ReadSceneBookFrom("data\\scenes.dt2"); }))
        return 0;
    for (const history::Scene& scene : book.scenes) {
        fuzz::Require(!scene.steps.empty() && scene.steps.back().kind == history::StepKind::kNext,
                      "scene " + std::to_string(scene.number) + " does not end in its next word");
        fuzz::Require(history::FindScene(book, scene.number) != nullptr, "a scene of the book is not found by its number");
        for (const history::SceneStep& step : scene.steps)
            if (step.kind == history::StepKind::kMove)
                fuzz::Require(step.x >= 1 && step.x <= 100 && step.y >= 1 && step.y <= 100 &&
                                  menu::StaysInMapFolder(menu::MapBaseName(step.name)),
                              "scene " + std::to_string(scene.number) + " moves the party off the maps");
        fuzz::ReadsOrRefuses("CheckSceneItems", [&] { history::CheckSceneItems(scene); });
    }
    return 0;
}
