/*
 * Fills an InteractiveWidget for each kind of menu and returns what RunInteractiveWidget gives
 * back, unchanged. The texts start at index 1, so the number returned is also the position of the
 * chosen text.
 */
#include "menu/menus.h"

#include "menu/interactive_widget.h"
#include "menu/formats/options.h"
#include "menu/formats/state_files.h"

namespace menu {

int16_t SmallMenu(int16_t count, int16_t x, int16_t y, const std::string& entry1, const std::string& entry2,
                  const std::string& entry3, const std::string& entry4, const std::string& entry5) {
    // `count` is not worked out from the texts: a caller with three entries passes 3 and two empty
    // strings.
    InteractiveWidget w{WidgetKind::SmallMenu, count, x, y, {"", entry1, entry2, entry3, entry4, entry5}};
    return RunInteractiveWidget(w);
}

int16_t ListMenu(int16_t count, const std::string& entry1, const std::string& entry2, const std::string& entry3,
                 const std::string& entry4, const std::string& entry5, const std::string& entry6,
                 const std::string& entry7, const std::string& entry8, const std::string& entry9) {
    // The zeros are the position, which this kind of widget ignores.
    InteractiveWidget w{WidgetKind::ListMenu, count, 0, 0,
                        {"", entry1, entry2, entry3, entry4, entry5, entry6, entry7, entry8, entry9}};
    return RunInteractiveWidget(w);
}

int16_t AskYesNo() {
    // Yes is entry 1 in both languages, so callers can test the result without knowing the
    // language.
    InteractiveWidget w{WidgetKind::YesNo, 2, 0, 0, {}};
    if (ReadLanguage() != 0) {
        w.entries[1] = "Sim";
        w.entries[2] = "N~ao";
    } else {
        w.entries[1] = "Yes";
        w.entries[2] = "No";
    }
    return RunInteractiveWidget(w);
}

int16_t ChoosePartyMember(int16_t x, int16_t y, const HeroTable& table) {
    const HeroRecord* s = table.slot;
    // The party size cuts the menu to its members: with 3, only slots 1..3 are drawn and can be
    // chosen, though all five names are looked up.
    return SmallMenu(ReadPartySize(), x, y, HeroDisplayName(s[1].charId), HeroDisplayName(s[2].charId),
                     HeroDisplayName(s[3].charId), HeroDisplayName(s[4].charId), HeroDisplayName(s[5].charId));
}

}  // namespace menu
