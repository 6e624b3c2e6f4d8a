// "current\stat.dat": the mode word that tells the dispatcher which program
// runs next, and the number some words carry (the story after "hist", the
// boss after "boss").
#pragma once
#include <cstdint>
#include <string>

namespace menu {

constexpr const char* kModeFile = "current\\stat.dat";

// The words as ReadModeWord gives them.
constexpr const char* kCampWord = "camp";      // explore the map of main.dat
constexpr const char* kCombatWord = "combat";  // a random battle
constexpr const char* kBossWord = "boss";      // the battle of boss n
constexpr const char* kQuitWord = "quit";      // the dispatcher deletes the file and stops
constexpr const char* kHistWord = "hist";      // story scene n
// The stored forms of the writers that quote their word.
constexpr const char* kQuotedCombatWord = "\"combat\"";
constexpr const char* kQuotedHistWord = "\"hist\"";

// The first value, quotes taken off; "" when the file holds no value.
std::string ReadModeWord();
// The second value, 0 when the file ends after the first.
int16_t ReadModeNumber();

// `storedWord` is written exactly as given: some writers quote their word
// ("\"combat\""), some do not ("camp"). The number goes on a line of its own
// without blanks.
void WriteModeWord(const std::string& storedWord);
void WriteModeWord(const std::string& storedWord, int16_t number);

}  // namespace menu
