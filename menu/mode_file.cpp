/*
 * Keeps a word and an optional number in the mode file. The readers give an empty word or 0 when
 * the field is not there.
 */
#include "menu/mode_file.h"

#include "menu/field_reader.h"
#include "tudo/files.h"

namespace menu {

std::string ReadModeWord() {
    FieldReader in = OpenFieldFile(kModeFile);
    if (AtEndOfFields(in)) return "";
    return ReadTextField(in);
}

int16_t ReadModeNumber() {
    FieldReader in = OpenFieldFile(kModeFile);
    if (AtEndOfFields(in)) return 0;
    // Read only to step over the word to the number behind it.
    ReadTextField(in);
    if (AtEndOfFields(in)) return 0;
    return ReadIntegerField(in);
}

// Leaves no number in the file, so ReadModeNumber then gives 0.
void WriteModeWord(const std::string& storedWord) { tudo::WriteFileText(kModeFile, TextLine(storedWord)); }

void WriteModeWord(const std::string& storedWord, int16_t number) {
    tudo::WriteFileText(kModeFile, TextLine(storedWord) + TextLine(std::to_string(number)));
}

}  // namespace menu
