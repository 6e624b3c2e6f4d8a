/*
 * Builds a nine-line chooser from the label files of the save slots and runs it as a widget. Line
 * n belongs to slot n, so the widget's answer is the slot number.
 */
#include "menu/save_slots.h"

#include <string>

#include "menu/formats/field_reader.h"
#include "menu/interactive_widget.h"
#include "menu/formats/slot_archive.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {

int16_t ChooseSaveSlot() {
    InteractiveWidget w{WidgetKind::SlotChooser, 9, 0, 0, {}};
    for (int16_t n = 1; n <= 9; ++n) {
        std::string fileName = SlotLabelFile(n);
        if (!tudo::FileExists(fileName)) {
            w.entries[n].assign(1, '-');  // assigning the literal trips a false warning of g++ 12
            continue;
        }
        FieldReader reader = OpenFieldFile(fileName);
        // A missing label is just an unused slot, but a label file without a single byte stops the
        // program.
        if (reader.bytes.empty()) tudo::Fatal("save slot label " + fileName + " is empty");
        w.entries[n] = ReadTextField(reader);
    }
    return RunInteractiveWidget(w);
}

}  // namespace menu
