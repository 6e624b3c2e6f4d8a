// What the soak holds current\ to after every program: each state file
// whole and in the game's print form (a number is a blank or a minus, its
// digits, a blank, CR LF), and its values possible in a game: the party's
// HP and MP within 0..their maximum, money and experience within the cap,
// every item and spell one of the catalogues', a known mode word in
// stat.dat, all 100 chests in chest.dat, and nothing left of an
// interrupted change (dot files).
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace soak {

struct Catalogues {
    int items = 0;   // item ids 1..items
    int spells = 0;  // spell ids 1..spells
    std::set<std::string> maps;  // the names of map\*.dat
};

// From the built game directory; empty catalogues when it has none.
Catalogues ReadCatalogues(const std::filesystem::path& game);

struct Mode {
    std::string word;  // unquoted; empty when stat.dat is missing
    int number = 0;
    bool hasNumber = false;
};
Mode ReadMode(const std::filesystem::path& current);

// The party's size and place from main.dat; size 0 when it cannot be read.
struct Place {
    int partySize = 0, x = 0, y = 0;
    std::string map;
};
Place ReadPlace(const std::filesystem::path& current);

// Every problem found, each naming its file; none when the state is whole.
std::vector<std::string> StateProblems(const std::filesystem::path& current, const Catalogues& catalogues);

}  // namespace soak
