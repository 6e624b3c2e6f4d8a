/*
 * Turns the text of a route file into an ordered list of goals. Each line loses its comment and
 * goes to a LineReader, whose first word picks the branch that reads the remaining fields. The
 * reader carries the file name, line number and uncut text, so any field that fails to parse
 * throws with the full position. One bad line abandons the whole route.
 */
#include "tests/tools/playthrough/route.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace playthrough {

namespace {

struct LineReader {
    std::istringstream in;
    std::string file, text;
    int line;

    [[noreturn]] void Bad(const std::string& why) const {
        throw std::runtime_error(file + " line " + std::to_string(line) + ": " + why + ": " + text);
    }
    int Number() {
        std::string word;
        if (!(in >> word)) Bad("a number is missing");
        try {
            size_t used = 0;
            int v = std::stoi(word, &used);
            // stoi stops at the first character it cannot use: "12x" gives 12 with used at 2 of 3,
            // so it is refused here. Bad throws a runtime_error, which the logic_error handler
            // below does not catch.
            if (used != word.size()) Bad("not a number: " + word);
            return v;
        } catch (const std::logic_error&) {
            Bad("not a number: " + word);
        }
    }
    Place Cell() {
        Place p;
        if (!(in >> p.map)) Bad("a map is missing");
        p.x = Number();
        p.y = Number();
        return p;
    }
    void End() {
        std::string extra;
        if (in >> extra) Bad("unexpected " + extra);
    }
};

}  // namespace

std::vector<Goal> ReadRoute(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the route " + file);
    std::vector<Goal> goals;
    std::string text;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string clean = text.substr(0, text.find('#'));
        LineReader r{std::istringstream(clean), file, text, lineNo};
        Goal g;
        // A blank line or one holding only a comment has no first word and yields no goal, yet it
        // still counts in lineNo.
        if (!(r.in >> g.kind)) continue;
        g.line = lineNo;
        g.text = text;
        if (g.kind == "start" || g.kind == "quit" || g.kind == "end" || g.kind == "refresh") {
        } else if (g.kind == "continue" || g.kind == "save" || g.kind == "boss" || g.kind == "detours") {
            g.number = r.Number();
        } else if (g.kind == "walk" || g.kind == "look" || g.kind == "inn" || g.kind == "rest") {
            g.place = r.Cell();
        } else if (g.kind == "scene") {
            g.number = r.Number();
            g.place = r.Cell();
        } else if (g.kind == "buy") {
            g.place = r.Cell();
            for (std::string word; r.in >> word;) {
                Purchase p;
                const size_t colon = word.find(':');
                try {
                    p.item = std::stoi(word.substr(0, colon));
                    // "31:2" gives item 31 and slot 2; a plain "31" keeps the default slot 1.
                    if (colon != std::string::npos) p.slot = std::stoi(word.substr(colon + 1));
                } catch (const std::logic_error&) {
                    r.Bad("not ITEM:SLOT: " + word);
                }
                g.purchases.push_back(p);
            }
            if (g.purchases.empty()) r.Bad("nothing to buy");
        } else if (g.kind == "train") {
            g.number = r.Number();
            g.place = r.Cell();
            // A train line names its map once, so the second cell takes it from the first.
            g.other.map = g.place.map;
            g.other.x = r.Number();
            g.other.y = r.Number();
        } else {
            r.Bad("unknown goal " + g.kind);
        }
        r.End();
        goals.push_back(g);
    }
    return goals;
}

}  // namespace playthrough
