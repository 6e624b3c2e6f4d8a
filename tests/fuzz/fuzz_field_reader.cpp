// The text field reader every text file goes through: each read moves on
// or refuses the file (it can never loop on one place), and what it gives
// back survives the writer: a text value written by TextLine and a number
// by NumberLine read back as they were.
#include "menu/formats/field_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void RequireReadsBack(const std::string& text) {
    std::string line;
    if (!fuzz::ReadsOrRefuses("TextLine", [&] { line = menu::TextLine(text, "fuzz.txt"); })) return;
    menu::FieldReader again = menu::FieldsOfText("fuzz.txt", line);
    std::string back;
    fuzz::Require(fuzz::ReadsOrRefuses("reading a written text", [&] { back = menu::ReadTextField(again); }),
                  "a text value written by TextLine cannot be read back");
    fuzz::Require(back == text || back == menu::StripTrailingBlanks(text), "the text [" + text + "] read back as [" + back + "]");
    fuzz::Require(menu::AtEndOfFields(again), "a written text value read back left something behind");
}

void RequireReadsBack(int32_t number) {
    menu::FieldReader again = menu::FieldsOfText("fuzz.txt", menu::NumberLine(number) + menu::NumberLine(number));
    int32_t back = 0, second = 0;
    fuzz::Require(fuzz::ReadsOrRefuses("reading a written number", [&] {
        back = menu::ReadLongField(again);
        second = menu::ReadLongField(again);
    }), "a number written by NumberLine cannot be read back");
    fuzz::Require(back == number && second == number, "the number " + std::to_string(number) + " read back as " +
                                                          std::to_string(back) + " and " + std::to_string(second));
}

// Reads the whole input, the kind of each value by `pattern`, until the
// values run out or the reader refuses one.
void ReadAll(const std::string& input, const char* pattern) {
    menu::FieldReader in = menu::FieldsOfText("fuzz.txt", input);
    for (size_t k = 0; !menu::AtEndOfFields(in); ++k) {
        const size_t before = in.pos;
        const char kind = pattern[k % std::char_traits<char>::length(pattern)];
        std::string text;
        int32_t number = 0;
        const bool read = fuzz::ReadsOrRefuses("reading a value", [&] {
            if (kind == 't') text = menu::ReadTextField(in);
            else if (kind == 'l') number = menu::ReadLongField(in);
            else number = menu::ReadIntegerField(in);
        });
        if (!read) return;
        fuzz::Require(in.pos > before && in.pos <= in.bytes.size(), "a read did not move on through the file");
        fuzz::Require(in.valuesRead == int(k + 1), "the count of values read is off");
        if (kind == 't') RequireReadsBack(text);
        else RequireReadsBack(number);
        if (kind == 'i') fuzz::Require(number >= INT16_MIN && number <= INT16_MAX, "an integer value out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    const std::string input(reinterpret_cast<const char*>(data), size);
    ReadAll(input, "t");
    ReadAll(input, "l");
    ReadAll(input, "i");
    ReadAll(input, "tli");
    ReadAll(input, "ttttiiil");
    return 0;
}
