// The one reader and the one writer of the game's text files.
//
// Reading: the values of a file form one stream. A value ends at a comma or a
// line end and the next begins after it; leading blanks are skipped; a value
// that opens with a double quote runs to the closing quote and may hold
// commas and line ends. Numbers also skip empty lines in front of them.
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

// Reads the whole file; Fatal naming it when it is missing, when it is not a
// plain file, or when it or one of its lines is larger than any the game
// writes.
FieldReader OpenFieldFile(const std::string& dosName);
// A reader over bytes already in memory (`name` is used in messages).
FieldReader FieldsOfText(const std::string& name, const std::string& text);

// True when nothing but blanks and line ends is left; the reader stays
// where it is, so an empty line can still be read as an empty text value.
bool AtEndOfFields(const FieldReader& reader);
// True when nothing but blanks is left: a line end still ends an empty value.
bool AtEndOfText(const FieldReader& reader);

// Each Fatal, naming the file, when the file has run out or the value is not
// a number in range.
std::string ReadTextField(FieldReader& reader);
int32_t ReadLongField(FieldReader& reader);
int16_t ReadIntegerField(FieldReader& reader);
// A count or a length: Fatal, naming the file and the value, outside
// low..high.
int32_t ReadCountField(FieldReader& reader, int32_t low, int32_t high);

// " 5 " and "-3 ", without the line end.
std::string NumberText(int32_t value);
std::string NumberLine(int32_t value);
// A text value on a line of its own, written so that ReadTextField gives it
// back: bare as a rule (trailing blanks may be lost, every reader strips
// them), in double quotes when it is blank or holds a comma or a line end
// or opens with a blank or a quote. Fatal, naming `fileName`, for a value
// that needs the quotes and holds a quote itself.
std::string TextLine(const std::string& text, const std::string& fileName = "a text file");
// Filled with blanks (or cut) to exactly `width` characters.
std::string PaddedText(const std::string& text, size_t width);
std::string StripTrailingBlanks(std::string text);

}  // namespace menu
