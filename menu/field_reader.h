// The one reader and the one writer of the game's text files.
//
// Reading: the values of a file form one stream. A value ends at a comma or a
// line end and the next begins after it; leading blanks are skipped; a value
// that opens with a double quote runs to the closing quote and may hold
// commas. Numbers also skip empty lines in front of them.
//
// Writing: one value per line, CR LF ends. A number is a minus sign or one
// blank, its digits, one trailing blank ("-3 ", " 5 ").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace menu {

struct FieldReader {
    std::string fileName;  // the DOS name, for messages
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    int valuesRead = 0;
};

// Reads the whole file; Fatal naming it when it is missing.
FieldReader OpenFieldFile(const std::string& dosName);
// A reader over bytes already in memory (`name` is used in messages).
FieldReader FieldsOfText(const std::string& name, const std::string& text);

// True when nothing but blanks and line ends is left.
bool AtEndOfFields(FieldReader& reader);

// Each Fatal, naming the file, when the file has run out or the value is not
// a number in range.
std::string ReadTextField(FieldReader& reader);
int32_t ReadLongField(FieldReader& reader);
int16_t ReadIntegerField(FieldReader& reader);

// " 5 " and "-3 ", without the line end.
std::string NumberText(int32_t value);
std::string NumberLine(int32_t value);
std::string TextLine(const std::string& text);
// Filled with blanks (or cut) to exactly `width` characters.
std::string PaddedText(const std::string& text, size_t width);
std::string StripTrailingBlanks(std::string text);

}  // namespace menu
