#include "menu/formats/message_catalogue.h"

#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "tudo/fatal.h"

namespace menu {

bool ChainsToNext(const MessageRecord& record) { return !record.line1.empty() && record.line1[0] == '_'; }

MessageRecord ReadMessageRecord(int16_t number) {
    const std::string fileName = CatalogueFile("txtchump");
    if (number < 1) tudo::Fatal(fileName + " has no message " + std::to_string(number));
    FieldReader reader = OpenFieldFile(fileName);
    MessageRecord record;
    for (int16_t n = 1; n <= number; ++n) {
        // An empty portrait may stand on a line of its own, so only the
        // file's last byte ends the catalogue, not a run of empty lines.
        if (reader.pos >= reader.bytes.size())
            tudo::Fatal(fileName + " ends before message " + std::to_string(number) + " (it holds " +
                        std::to_string(n - 1) + ")");
        record.portrait = ReadTextField(reader);
        record.line1 = ReadTextField(reader);
        record.line2 = ReadTextField(reader);
        record.line3 = ReadTextField(reader);
    }
    return record;
}

}  // namespace menu
