/*
 * Judges the saved game in one folder by parsing its text files, and collects a message for each
 * fault instead of stopping at the first. StateProblems runs the members of one Checker, which
 * share the folder, the catalogues and the growing list of problems. Bytes pass from ReadAll
 * through Lines to PrintedNumber, so line ends and number form are tested before a value's range.
 * MainState goes first because the party size it returns decides how strictly each hero is judged.
 * ReadMode and ReadPlace use the same parsing but report nothing, leaving defaults for what they
 * cannot read.
 */
#include "tests/tools/soak/state_check.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace soak {
namespace {

constexpr long kMoneyCap = 2100000000;

// Binary mode keeps the CR LF pairs as stored. A file that cannot be opened reads as empty text,
// just like an empty one, so Checker tests for existence first.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The CR LF lines of a file; false when a line lacks its CR LF.
bool Lines(const std::string& text, std::vector<std::string>& lines) {
    // Empty text yields no lines and true, so callers must check the count themselves. On false
    // the lines before the unended one stay in the vector.
    lines.clear();
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return false;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return true;
}

// A line in the print form of a number.
bool PrintedNumber(const std::string& line, long& value) {
    if (line.size() < 3 || (line[0] != ' ' && line[0] != '-') || line.back() != ' ') return false;
    const std::string digits = line.substr(1, line.size() - 2);
    // Leading zeros are refused, a lone 0 is not. Ten digits at most keep stol in range where long
    // has 64 bits.
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stol(digits);
    if (line[0] == '-') value = -value;
    // Refuses a zero with a minus: " 0 " passes, "-0 " does not. The value has been written even
    // when the result is false.
    return value != 0 || line[0] == ' ';
}

// Holds references, so the folder path and the catalogues must outlive it.
struct Checker {
    const fs::path& current;
    const Catalogues& catalogues;
    std::vector<std::string> problems;

    void Problem(const std::string& file, const std::string& what) { problems.push_back(file + ": " + what); }

    // The file's numbers from line `first` (1-based) on, `count` of them;
    // empty after a problem.
    std::vector<long> Numbers(const std::string& file, size_t count, size_t first = 1) {
        std::vector<std::string> lines;
        if (!fs::is_regular_file(current / file)) {
            Problem(file, "missing");
            return {};
        }
        if (!Lines(ReadAll(current / file), lines)) {
            Problem(file, "a line without its CR LF");
            return {};
        }
        if (lines.size() != first - 1 + count) {
            Problem(file, std::to_string(lines.size()) + " lines instead of " + std::to_string(first - 1 + count));
            return {};
        }
        std::vector<long> values;
        for (size_t i = first - 1; i < lines.size(); ++i) {
            long v = 0;
            if (!PrintedNumber(lines[i], v)) {
                Problem(file, "line " + std::to_string(i + 1) + " \"" + lines[i] + "\" is no number");
                // Drops the values already read, so callers see either the full count or nothing.
                return {};
            }
            values.push_back(v);
        }
        return values;
    }

    void Within(const std::string& file, const std::string& what, long value, long low, long high) {
        if (value < low || value > high)
            Problem(file, what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                              std::to_string(high));
    }

    // Zero passes as an empty place. With an unread catalogue `items` is 0 and any other id fails.
    bool Item(long id) { return id == 0 || (id >= 1 && id <= catalogues.items); }

    // Returns the party size, or 0 when the file is unusable or the size is outside 1..5; with 0,
    // StateProblems treats all five heroes as outside the party.
    int MainState() {
        std::vector<std::string> lines;
        if (!fs::is_regular_file(current / "main.dat")) {
            Problem("main.dat", "missing");
            return 0;
        }
        if (!Lines(ReadAll(current / "main.dat"), lines) || lines.size() != 8) {
            Problem("main.dat", "not eight CR LF lines");
            return 0;
        }
        long v[9] = {};
        for (int i : {2, 3, 4, 5, 6, 8})
            if (!PrintedNumber(lines[size_t(i - 1)], v[i])) {
                Problem("main.dat", "line " + std::to_string(i) + " \"" + lines[size_t(i - 1)] + "\" is no number");
                return 0;
            }
        if (lines[0].size() != 7) Problem("main.dat", "the hero's name \"" + lines[0] + "\" is not 7 characters");
        Within("main.dat", "money", v[2], 0, kMoneyCap);
        Within("main.dat", "the party size", v[4], 1, 5);
        Within("main.dat", "the column", v[5], 1, 100);
        Within("main.dat", "the row", v[6], 1, 100);
        std::string map = lines[6];
        while (!map.empty() && map.back() == ' ') map.pop_back();
        if (!catalogues.maps.count(map)) Problem("main.dat", "no map \"" + map + "\"");
        return v[4] >= 1 && v[4] <= 5 ? int(v[4]) : 0;
    }

    void Hero(int slot, bool inParty) {
        const std::string file = "pdata." + std::to_string(slot);
        const std::vector<long> h = Numbers(file, 16);
        if (h.empty()) return;
        // Field numbers are 1-based, so h[14] is field 15, the one place where -1 is accepted too.
        for (int f : {14, 15, 16})
            if (!Item(h[size_t(f - 1)]) && !(f == 15 && h[14] == -1))
                Problem(file, "no item " + std::to_string(h[size_t(f - 1)]) + " in field " + std::to_string(f));
        // Slots outside the party still need 16 well-formed numbers and known items, but their
        // other values are free.
        if (!inParty) return;
        Within(file, "the character", h[0], 1, 9);
        Within(file, "the level", h[1], 1, 99);
        Within(file, "the maximum HP", h[4], 1, 32767);
        // The upper bound is the file's own maximum, so a negative maximum gives a second problem
        // here.
        Within(file, "the HP", h[3], 0, h[4]);
        Within(file, "the maximum MP", h[6], 0, 32767);
        Within(file, "the MP", h[5], 0, h[6]);
    }

    void Backpack(const std::string& file, bool packed) {
        const std::vector<long> b = Numbers(file, 9);
        if (b.empty()) return;
        if (packed) Within(file, "the count", b[0], 0, 8);
        for (size_t i = 1; i < 9; ++i) {
            if (!Item(b[i])) Problem(file, "no item " + std::to_string(b[i]) + " in place " + std::to_string(i));
            // Items must fill the first places without gaps: with a count of 2, an empty place 2
            // and a filled place 3 are each reported.
            if (packed && (long(i) <= b[0]) != (b[i] != 0))
                Problem(file, "place " + std::to_string(i) + " does not match the count " + std::to_string(b[0]));
        }
    }

    void Spells(const std::string& file) {
        const std::vector<long> s = Numbers(file, 8, 2);
        for (size_t i = 0; i < s.size(); ++i) Within(file, "the spell of place " + std::to_string(i + 1), s[i], 0, catalogues.spells);
    }

    void Chests() {
        const std::vector<long> c = Numbers("chest.dat", 100);
        // A positive value is an item id; zero and negative amounts down to -kMoneyCap pass.
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i] > 0 ? !Item(c[i]) : c[i] < -kMoneyCap)
                Problem("chest.dat", "chest " + std::to_string(i + 1) + " holds " + std::to_string(c[i]));
    }

    void ModeWord() {
        const Mode mode = ReadMode(current);
        static const std::set<std::string> kWords = {"camp", "combat", "boss", "quit", "hist"};
        // ReadMode also gives an empty word when a line lacks its CR LF, so that case is reported
        // here too.
        if (mode.word.empty()) Problem("stat.dat", "missing or empty");
        else if (!kWords.count(mode.word)) Problem("stat.dat", "unknown mode word \"" + mode.word + "\"");
        else if ((mode.word == "hist" || mode.word == "boss") && !mode.hasNumber)
            Problem("stat.dat", "\"" + mode.word + "\" without its number");
    }

    void Leftovers() {
        // The iterator throws if the folder does not exist. Unknown regular files without a
        // leading dot pass.
        for (const fs::directory_entry& e : fs::directory_iterator(current)) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.') Problem(name, "left behind in current\\");
            else if (!e.is_regular_file()) Problem(name, "not a file");
        }
    }
};

}  // namespace

Catalogues ReadCatalogues(const fs::path& game) {
    Catalogues c;
    std::vector<std::string> lines;
    // One value a line as the builder writes them: five a record for items,
    // two for spells.
    if (Lines(ReadAll(game / "data" / "items.dt2"), lines)) c.items = int(lines.size() / 5);
    // Lines clears the vector first, so item lines are not counted again. The division drops an
    // incomplete record: 7 lines make 3 spells.
    if (Lines(ReadAll(game / "data" / "magia.dt2"), lines)) c.spells = int(lines.size() / 2);
    if (fs::is_directory(game / "map"))
        for (const fs::directory_entry& e : fs::directory_iterator(game / "map"))
            if (e.path().extension() == ".dat") c.maps.insert(e.path().stem().string());
    return c;
}

Mode ReadMode(const fs::path& current) {
    Mode mode;
    std::vector<std::string> lines;
    if (!fs::is_regular_file(current / "stat.dat") || !Lines(ReadAll(current / "stat.dat"), lines) || lines.empty())
        return mode;
    std::string word = lines[0];
    // The length test keeps a lone quote from counting as both ends.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
    mode.word = word;
    if (lines.size() >= 2 && !lines[1].empty()) {
        std::istringstream in(lines[1]);
        // Looser than PrintedNumber: "12abc" gives 12. Rely on the number only when hasNumber is
        // true.
        mode.hasNumber = bool(in >> mode.number);
    }
    return mode;
}

Place ReadPlace(const fs::path& current) {
    Place p;
    std::vector<std::string> lines;
    // Seven lines suffice here, while MainState demands eight. Values are not range-checked, and a
    // malformed number leaves its own field at 0.
    if (!Lines(ReadAll(current / "main.dat"), lines) || lines.size() < 7) return p;
    long v = 0;
    if (PrintedNumber(lines[3], v)) p.partySize = int(v);
    if (PrintedNumber(lines[4], v)) p.x = int(v);
    if (PrintedNumber(lines[5], v)) p.y = int(v);
    p.map = lines[6];
    while (!p.map.empty() && p.map.back() == ' ') p.map.pop_back();
    return p;
}

std::vector<std::string> StateProblems(const fs::path& current, const Catalogues& catalogues) {
    Checker check{current, catalogues, {}};
    const int partySize = check.MainState();
    for (int slot = 1; slot <= 5; ++slot) {
        const std::string n = std::to_string(slot);
        // The party fills the slots from 1: a size of 3 has slots 1 to 3 checked in full.
        check.Hero(slot, slot <= partySize);
        check.Backpack("pitem." + n, true);
        check.Spells("pftech." + n);
        check.Spells("pctech." + n);
    }
    // Experience is checked for all five slots, whatever the party size.
    const std::vector<long> exp = check.Numbers("pexp.dat", 5);
    for (size_t i = 0; i < exp.size(); ++i) check.Within("pexp.dat", "the experience of slot " + std::to_string(i + 1), exp[i], 0, kMoneyCap);
    check.Backpack("iventory.dat", false);
    check.Chests();
    check.ModeWord();
    check.Leftovers();
    return check.problems;
}

}  // namespace soak
