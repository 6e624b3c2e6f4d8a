#include "extras/savegame/slot_label.h"

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"

namespace savegame {
namespace {

// The chooser's reader would stop at a comma and take a quote as the start
// of a quoted value.
std::string Plain(std::string text) {
    for (char& c : text)
        if (c == ',' || c == '"' || static_cast<unsigned char>(c) < ' ') c = ' ';
    return menu::StripTrailingBlanks(text);
}

std::string Stamp(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The chooser's frame holds 29 cells of the menu font after the label's x.
constexpr size_t kLabelCells = 29;

}  // namespace

std::string SlotLabel(int slot, std::time_t when) {
    std::string when_ = Stamp(when, "%d/%m %H:%M");
    try {
        menu::MainState state = menu::ReadMainState();
        menu::FieldReader leader = menu::OpenFieldFile(menu::HeroFile(1));
        int16_t charId = menu::ReadIntegerField(leader);
        int16_t level = menu::ReadIntegerField(leader);
        std::string name = charId == 1 ? menu::StripTrailingBlanks(state.heroName) : menu::HeroDisplayName(charId);
        std::string label = Plain(name) + " L" + std::to_string(level) + " " + Plain(state.mapName) + " ";
        // A long name and map leave no room for the time; the day is kept.
        if (label.size() + when_.size() > kLabelCells) return (label + Stamp(when, "%d/%m")).substr(0, kLabelCells);
        return label + when_;
    } catch (const tudo::FatalError&) {
        // A label must not stop a save: without a readable party the slot
        // is still named by its number and time.
        return "Slot " + std::to_string(slot) + " " + when_;
    }
}

std::string LabelFileText(int slot, std::time_t when) {
    return menu::TextLine(SlotLabel(slot, when)) + menu::TextLine(Stamp(when, "%Y-%m-%d %H:%M:%S"));
}

}  // namespace savegame
