#include "menu/formats/field_reader.h"

#include <limits>

#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {
namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

bool AtEnd(const FieldReader& r) { return r.pos >= r.bytes.size(); }
uint8_t Peek(const FieldReader& r) { return r.bytes[r.pos]; }

void SkipBlanks(FieldReader& r) {
    while (!AtEnd(r) && IsBlank(Peek(r))) ++r.pos;
}

[[noreturn]] void TooShort(const FieldReader& r) {
    tudo::Fatal(r.fileName + " is too short: value " + std::to_string(r.valuesRead + 1) + " is missing");
}

// Whatever is left of the value is dropped, then its comma or line end
// (CR LF, or either alone) is taken, so the next value starts clean.
void FinishValue(FieldReader& r) {
    ++r.valuesRead;
    while (!AtEnd(r) && Peek(r) != ',' && !IsLineEnd(Peek(r))) ++r.pos;
    if (AtEnd(r)) return;
    if (Peek(r) == ',') {
        ++r.pos;
    } else if (Peek(r) == '\r') {
        ++r.pos;
        if (!AtEnd(r) && Peek(r) == '\n') ++r.pos;
    } else {
        ++r.pos;
    }
}

int64_t ReadNumber(FieldReader& r, int64_t low, int64_t high) {
    while (!AtEnd(r) && (IsBlank(Peek(r)) || IsLineEnd(Peek(r)))) ++r.pos;
    if (AtEnd(r)) TooShort(r);
    bool negative = false;
    if (Peek(r) == '-' || Peek(r) == '+') {
        negative = Peek(r) == '-';
        ++r.pos;
    }
    int64_t value = 0;
    int digits = 0;
    while (!AtEnd(r) && Peek(r) >= '0' && Peek(r) <= '9') {
        if (value < (int64_t(1) << 40)) value = value * 10 + (Peek(r) - '0');
        ++digits;
        ++r.pos;
    }
    if (negative) value = -value;
    if (digits == 0 || value < low || value > high) {
        std::string which = "value " + std::to_string(r.valuesRead + 1) + " of " + r.fileName;
        tudo::Fatal(which + (digits == 0 ? " is not a number" : " is out of range"));
    }
    FinishValue(r);
    return value;
}

}  // namespace

FieldReader OpenFieldFile(const std::string& dosName) {
    // A folder or a device of that name is not taken for a missing file:
    // the read refuses it by name.
    if (!tudo::FileExists(dosName) && !tudo::NameInUse(dosName)) tudo::Fatal(dosName + " is missing");
    FieldReader r;
    r.fileName = dosName;
    r.bytes = tudo::ReadTextFileBytes(dosName);
    return r;
}

FieldReader FieldsOfText(const std::string& name, const std::string& text) {
    FieldReader r;
    r.fileName = name;
    r.bytes.assign(text.begin(), text.end());
    return r;
}

bool AtEndOfFields(const FieldReader& r) {
    for (size_t at = r.pos; at < r.bytes.size(); ++at)
        if (!IsBlank(r.bytes[at]) && !IsLineEnd(r.bytes[at])) return false;
    return true;
}

bool AtEndOfText(const FieldReader& r) {
    for (size_t at = r.pos; at < r.bytes.size(); ++at)
        if (!IsBlank(r.bytes[at])) return false;
    return true;
}

std::string ReadTextField(FieldReader& r) {
    SkipBlanks(r);
    if (AtEnd(r)) TooShort(r);
    std::string text;
    if (Peek(r) == '"') {
        ++r.pos;
        // A quoted value runs to its closing quote, over line ends too; an
        // unclosed one runs to the end of the file.
        while (!AtEnd(r) && Peek(r) != '"') text += char(r.bytes[r.pos++]);
        if (!AtEnd(r)) ++r.pos;
    } else {
        while (!AtEnd(r) && Peek(r) != ',' && !IsLineEnd(Peek(r))) text += char(r.bytes[r.pos++]);
        text = StripTrailingBlanks(text);
    }
    FinishValue(r);
    return text;
}

int32_t ReadLongField(FieldReader& r) {
    return int32_t(ReadNumber(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t ReadIntegerField(FieldReader& r) {
    return int16_t(ReadNumber(r, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t ReadCountField(FieldReader& r, int32_t low, int32_t high) {
    const int valueNumber = r.valuesRead + 1;
    const int64_t value = ReadNumber(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (value < low || value > high)
        tudo::Fatal("value " + std::to_string(valueNumber) + " of " + r.fileName + " is " + std::to_string(value) +
                    ", not " + std::to_string(low) + ".." + std::to_string(high));
    return int32_t(value);
}

std::string NumberText(int32_t value) {
    if (value < 0) return "-" + std::to_string(-int64_t(value)) + " ";
    return " " + std::to_string(value) + " ";
}

std::string NumberLine(int32_t value) { return NumberText(value) + "\r\n"; }

namespace {

// The reader gives a bare value back without its leading and trailing
// blanks, cut at a comma or a line end, and takes one that opens with a
// quote for a quoted value. Only the trailing blanks may go: every reader
// strips them anyway.
bool ReadsBackBare(const std::string& text) {
    const std::string kept = StripTrailingBlanks(text);
    if (kept.empty()) return false;
    if (IsBlank(uint8_t(kept.front())) || kept.front() == '"') return false;
    for (char c : kept)
        if (c == ',' || IsLineEnd(uint8_t(c))) return false;
    return true;
}

}  // namespace

std::string TextLine(const std::string& text, const std::string& fileName) {
    if (ReadsBackBare(text)) return text + "\r\n";
    // Inside quotes a value can hold anything but the quote that ends it.
    if (text.find('"') != std::string::npos)
        tudo::Fatal(fileName + ": the text [" + text + "] cannot be stored, it holds a double quote and needs quoting");
    return "\"" + text + "\"\r\n";
}

std::string PaddedText(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

std::string StripTrailingBlanks(std::string text) {
    while (!text.empty() && IsBlank(uint8_t(text.back()))) text.pop_back();
    return text;
}

}  // namespace menu
