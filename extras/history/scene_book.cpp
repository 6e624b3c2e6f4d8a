/*
 * Reads the scene catalogue, a flat run of fields, into a SceneBook and looks up its scenes and
 * prices. ReadSceneBookFrom takes a command word at a time, handles "price", "scene" and "end"
 * itself and gives the rest to ReadStep, which reads exactly the fields that belong to that step.
 * Fields carry no marks of their own, so reading one too many or too few would shift all that
 * follow. A value out of its range therefore ends the reading through Damaged.
 */
#include "extras/history/scene_book.h"

#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/map_names.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"

namespace history {
namespace {

constexpr int16_t kMaxWares = 9;

// The count of values read so far tells where in the file the trouble is.
[[noreturn]] void Damaged(const menu::FieldReader& in, const std::string& problem) {
    tudo::Fatal(in.fileName + ": " + problem + " (value " + std::to_string(in.valuesRead) + ")");
}

// `what` opens the message and runs into the number: "a price of" with 0 gives "a price of 0 is
// outside 1..". Callers keep the bounds within int16_t where they narrow the result.
int32_t ReadNumberIn(menu::FieldReader& in, int32_t low, int32_t high, const char* what) {
    int32_t n = menu::ReadLongField(in);
    if (n < low || n > high)
        Damaged(in, std::string(what) + " " + std::to_string(n) + " is outside " + std::to_string(low) + ".." +
                        std::to_string(high));
    return n;
}

// A file of one of the game's folders ("gif\fundo2.scr", "midi\vila.mid"),
// or a base name ("RRyahn") when `folder` is "", or "" for none: the name
// may lead nowhere else.
std::string ReadFileName(menu::FieldReader& in, const std::string& folder) {
    std::string name = menu::ReadTextField(in);
    if (name.empty()) return name;
    // A name without the folder in front leaves `rest` empty and is refused below, as is the bare
    // folder. With an empty folder the comparison matches at once and `rest` is the whole name.
    const std::string rest = name.compare(0, folder.size(), folder) == 0 ? name.substr(folder.size()) : "";
    // Twelve characters are a full DOS name, 8 + 1 + 3. Separators, a drive colon and ".." are
    // refused, which keeps the name inside its folder.
    if (rest.empty() || rest.size() > 12 || rest.find_first_of("\\/:") != std::string::npos || rest.find("..") != std::string::npos)
        Damaged(in, "\"" + name + "\" is not a file name" + (folder.empty() ? "" : " in " + folder));
    return name;
}

// The number is a field of its own and is read for every word, so "camp" and "quit" carry a 0 that
// must be there too.
std::string ReadNextWord(menu::FieldReader& in, int32_t& number) {
    std::string word = menu::ReadTextField(in);
    number = menu::ReadLongField(in);
    if (word == "boss" && (number == 1 || number == 2)) return word;
    if ((word == "camp" || word == "quit") && number == 0) return word;
    Damaged(in, "\"" + word + " " + std::to_string(number) + "\" is not what comes after a scene");
}

SceneStep ReadStep(menu::FieldReader& in, const std::string& command) {
    SceneStep step;
    if (command == "music") {
        step.kind = StepKind::kMusic;
        step.name = ReadFileName(in, "midi\\");
        step.number = ReadNumberIn(in, 1, 1000000, "a song length of");
    } else if (command == "picture") {
        step.kind = StepKind::kPicture;
        step.name = ReadFileName(in, "gif\\");
    } else if (command == "portrait") {
        step.kind = StepKind::kPortrait;
        step.name = ReadFileName(in, "");
    } else if (command == "page") {
        step.kind = StepKind::kPage;
        for (std::string& line : step.lines) line = menu::ReadTextField(in);
    } else if (command == "stage") {
        step.kind = StepKind::kStage;
        step.number = menu::ReadIntegerField(in);
    } else if (command == "join") {
        step.kind = StepKind::kJoin;
        // Joining starts at slot 2; slot 1 is refused.
        step.number = ReadNumberIn(in, 2, menu::kPartySlots, "party slot");
    } else if (command == "item") {
        step.kind = StepKind::kItem;
        step.number = ReadNumberIn(in, 1, 32767, "item");
    } else if (command == "money") {
        step.kind = StepKind::kMoney;
        step.number = ReadNumberIn(in, 1, menu::kMaxMoney, "an amount of");
    } else if (command == "move") {
        step.kind = StepKind::kMove;
        step.name = menu::ReadTextField(in);
        // Eight characters are the longest DOS base name.
        if (step.name.size() > 8 || !menu::StaysInMapFolder(step.name)) Damaged(in, "\"" + step.name + "\" is not a map name");
        step.x = int16_t(ReadNumberIn(in, 1, 100, "column"));
        step.y = int16_t(ReadNumberIn(in, 1, 100, "row"));
    } else if (command == "heal") {
        step.kind = StepKind::kHeal;
    } else if (command == "inn") {
        step.kind = StepKind::kInn;
        step.number = ReadNumberIn(in, 1, menu::kMaxMoney, "a price of");
    } else if (command == "shop") {
        step.kind = StepKind::kShop;
        // The count comes before the wares and says how many fields to read, so it is checked
        // before the loop relies on it.
        int32_t count = ReadNumberIn(in, 1, kMaxWares, "a count of wares of");
        for (int32_t k = 0; k < count; ++k) step.wares.push_back(int16_t(ReadNumberIn(in, 1, 32767, "ware")));
    } else if (command == "next") {
        step.kind = StepKind::kNext;
        step.name = ReadNextWord(in, step.number);
    } else {
        Damaged(in, "\"" + command + "\" is not a step of a scene");
    }
    return step;
}

}  // namespace

// The order is prices, then scenes, then "end". Each scene runs from its "scene" word to its
// "next" step. A file with no scenes at all is accepted, as long as it has its "end".
SceneBook ReadSceneBookFrom(const std::string& dosName) {
    menu::FieldReader in = menu::OpenFieldFile(dosName);
    SceneBook book;
    book.fileName = dosName;
    bool open = false;  // inside a scene whose next word is still to come
    for (;;) {
        if (menu::AtEndOfFields(in)) Damaged(in, "the file ends before its \"end\"");
        const std::string command = menu::ReadTextField(in);
        // This stands before the two words are acted on, so every scene in a finished book ends
        // with a "next" step.
        if ((command == "end" || command == "scene") && open)
            Damaged(in, "scene " + std::to_string(book.scenes.back().number) + " ends before its next word");
        if (command == "end") break;
        if (command == "price") {
            // Prices belong to the whole book, not to a scene. A second price for the same item
            // replaces the first.
            if (!book.scenes.empty()) Damaged(in, "a price after the first scene");
            int16_t id = int16_t(ReadNumberIn(in, 1, 32767, "item"));
            book.prices[id] = ReadNumberIn(in, 1, menu::kMaxMoney, "a price of");
        } else if (command == "scene") {
            book.scenes.push_back(Scene{});
            book.scenes.back().number = int16_t(ReadNumberIn(in, 0, 32767, "story number"));
            open = true;
        } else {
            if (!open) Damaged(in, "\"" + command + "\" stands outside a scene");
            book.scenes.back().steps.push_back(ReadStep(in, command));
            // A "next" step closes the scene, and any step after it is refused until another
            // "scene" opens.
            open = book.scenes.back().steps.back().kind != StepKind::kNext;
        }
    }
    return book;
}

SceneBook ReadSceneBook() { return ReadSceneBookFrom(menu::CatalogueFile("scenes")); }

// The records are read and dropped: a failure here comes before the scene has shown or changed
// anything, while HistoryMain can still return to exploration. Steps other than a shop have no
// wares, so the inner loop passes them by.
void CheckSceneItems(const Scene& scene) {
    for (const SceneStep& step : scene.steps) {
        if (step.kind == StepKind::kItem) menu::ReadItemRecord(int16_t(step.number));
        for (int16_t id : step.wares) menu::ReadItemRecord(id);
    }
}

// The pointer leads into book.scenes, so the book must outlive it and stay unchanged. If a number
// occurs twice, the first scene is found.
const Scene* FindScene(const SceneBook& book, int16_t number) {
    for (const Scene& scene : book.scenes)
        if (scene.number == number) return &scene;
    return nullptr;
}

// Prices in the book are at least 1, so 0 can only mean that the item has none.
int32_t ItemPrice(const SceneBook& book, int16_t id) {
    auto price = book.prices.find(id);
    return price == book.prices.end() ? 0 : price->second;
}

}  // namespace history
