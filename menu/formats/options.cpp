#include "menu/formats/options.h"

#include "menu/formats/field_reader.h"
#include "tudo/files.h"

namespace menu {

GameOptions ReadGameOptions() {
    FieldReader in = OpenFieldFile(kOptionsFile);
    GameOptions options;
    options.language = ReadIntegerField(in);
    options.soundEffects = ReadIntegerField(in);
    options.music = ReadIntegerField(in);
    options.speed = ReadIntegerField(in);
    options.spare = ReadIntegerField(in);
    return options;
}

// Each reader asks for no more lines than it needs, so a file cut after the
// language line still serves the texts.
int16_t ReadLanguage() {
    FieldReader in = OpenFieldFile(kOptionsFile);
    return ReadIntegerField(in);
}

int16_t ReadSpeed() {
    FieldReader in = OpenFieldFile(kOptionsFile);
    for (int line = 1; line <= 3; ++line) ReadIntegerField(in);
    return ReadIntegerField(in);
}

void WriteOptions(const GameOptions& options) {
    tudo::WriteFileText(kOptionsFile, NumberLine(options.language) + NumberLine(options.soundEffects) +
                                          NumberLine(options.music) + NumberLine(options.speed) +
                                          NumberLine(options.spare));
}

}  // namespace menu
