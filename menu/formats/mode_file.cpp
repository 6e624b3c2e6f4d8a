#include "menu/formats/mode_file.h"

#include "menu/formats/field_reader.h"
#include "tudo/files.h"

namespace menu {

// The word is the first value of the file, not the first that is not
// empty: an empty first line is an empty word.
std::string ReadModeWord() {
    FieldReader in = OpenFieldFile(kModeFile);
    if (AtEndOfText(in)) return "";
    return ReadTextField(in);
}

int16_t ReadModeNumber() {
    FieldReader in = OpenFieldFile(kModeFile);
    if (AtEndOfText(in)) return 0;
    ReadTextField(in);
    if (AtEndOfFields(in)) return 0;
    return ReadIntegerField(in);
}

// Written as given: the quotes some writers put round their word are theirs.
void WriteModeWord(const std::string& storedWord) { tudo::WriteFileText(kModeFile, storedWord + "\r\n"); }

void WriteModeWord(const std::string& storedWord, int16_t number) {
    tudo::WriteFileText(kModeFile, storedWord + "\r\n" + std::to_string(number) + "\r\n");
}

}  // namespace menu
