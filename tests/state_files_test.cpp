// The state files of current\: exact bytes written, values read back, and
// what a missing or short file does.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/state_files.h"
#include "tests/support/game_dir.h"
#include "tudo/fatal.h"

namespace {

using testing_support::GameDir;

// One number per line in the stored form, built here independently of the
// writer under test.
std::string Lines(const std::vector<int>& values) {
    std::string text;
    // The sign place holds a minus or a blank, and a blank stands before the line end: 5 gives " 5
    // \r\n", -3 gives "-3 \r\n" and 0 gives " 0 \r\n".
    for (int v : values) text += (v < 0 ? "-" + std::to_string(-v) : " " + std::to_string(v)) + " \r\n";
    return text;
}

// Takes a plain function pointer, so a lambda passed here cannot capture and has to build its own
// table. Exceptions other than FatalError pass through to the test. The fallback text holds no
// file name, so a search for one in it fails and prints it.
std::string FatalMessage(void (*action)()) {
    try {
        action();
    } catch (const tudo::FatalError& e) {
        return e.what();
    }
    return "(no fatal error)";
}

TEST(NumberWriter, WritesSignOrBlankDigitsAndOneTrailingBlank) {
    // The cases cover zero, the lowest 16-bit value, and 2100000000, which needs 32 bits.
    struct Case {
        int32_t value;
        const char* bytes;
    } cases[] = {{5, " 5 \r\n"}, {-3, "-3 \r\n"}, {0, " 0 \r\n"}, {-32768, "-32768 \r\n"},
                 {2100000000, " 2100000000 \r\n"}};
    for (const Case& c : cases) EXPECT_EQ(menu::NumberLine(c.value), c.bytes) << c.value;
}

TEST(FieldReader, FollowsTheCommaAndQuoteRule) {
    // One reader is carried through the whole text, and each read starts where the last one
    // stopped, so the expectations below depend on their order.
    menu::FieldReader in = menu::FieldsOfText(
        "fixture", "  \"Espada, longa\"  ,7\r\nEscudo de ferro   \r\n\r\n  -12 ,a,b\n\"duas\r\nlinhas\" resto\r\n,c\r 9"
                   "\r\n\"sem fim\r\n 5 \r\n");
    // Blanks before the opening quote and between the closing quote and the comma belong to no
    // value, while the comma inside the quotes is kept.
    EXPECT_EQ(menu::ReadTextField(in), "Espada, longa");
    EXPECT_EQ(menu::ReadIntegerField(in), 7);
    EXPECT_EQ(menu::ReadTextField(in), "Escudo de ferro");
    EXPECT_EQ(menu::ReadIntegerField(in), -12);  // numbers skip the empty line
    EXPECT_EQ(menu::ReadTextField(in), "a");
    EXPECT_EQ(menu::ReadTextField(in), "b");
    // A quoted value runs over the line end to its closing quote; what
    // follows the quote up to the value's end is dropped.
    EXPECT_EQ(menu::ReadTextField(in), "duas\r\nlinhas");
    // The line starts with a comma, which ends a value before it has a character: an empty text,
    // not a skipped one.
    EXPECT_EQ(menu::ReadTextField(in), "");
    EXPECT_EQ(menu::ReadTextField(in), "c");
    // A lone \r after the "c" ended that value as a full line end would, so the 9 is a value of
    // its own.
    EXPECT_EQ(menu::ReadLongField(in), 9);
    EXPECT_FALSE(menu::AtEndOfFields(in));
    EXPECT_EQ(menu::ReadTextField(in), "sem fim\r\n 5 \r\n");  // an unclosed quote runs to the end
    EXPECT_TRUE(menu::AtEndOfFields(in));
    // Reading past the last value is fatal; it does not give an empty text, which would look like
    // an empty line.
    EXPECT_THROW(menu::ReadTextField(in), tudo::FatalError);
}

// Looking at the end must not move the reader: an empty line is still an
// empty text value after the look.
TEST(FieldReader, LookingForTheEndLeavesAnEmptyLineToBeRead) {
    menu::FieldReader in = menu::FieldsOfText("fixture", "\r\n  \r\nnome\r\n");
    EXPECT_FALSE(menu::AtEndOfFields(in));
    EXPECT_FALSE(menu::AtEndOfText(in));
    EXPECT_EQ(menu::ReadTextField(in), "");
    // This is the line of two blanks: blanks alone strip down to an empty value, but the line
    // still counts as one.
    EXPECT_EQ(menu::ReadTextField(in), "");
    EXPECT_EQ(menu::ReadTextField(in), "nome");
    EXPECT_TRUE(menu::AtEndOfFields(in));
    // Blanks with no line end after them hold no further value, so the text counts as ended
    // although characters remain.
    menu::FieldReader blanks = menu::FieldsOfText("fixture", "   ");
    EXPECT_TRUE(menu::AtEndOfText(blanks));
}

TEST(FieldReader, RefusesWhatIsNotANumberInRange) {
    // In turn: no digits, above 32767, below -32768, and empty lines only, which a number read
    // skips until it runs out of text.
    for (const char* text : {"abc\r\n", "40000\r\n", "-40000\r\n", "\r\n\r\n"}) {
        menu::FieldReader in = menu::FieldsOfText("current\\x.dat", text);
        EXPECT_THROW(menu::ReadIntegerField(in), tudo::FatalError) << text;
    }
    // A long field is 32 bits wide, and 3000000000 is past its top value of 2147483647.
    menu::FieldReader big = menu::FieldsOfText("x", "3000000000\r\n");
    EXPECT_THROW(menu::ReadLongField(big), tudo::FatalError);
}

TEST(MainState, KeepsASevenLetterNameAndPadsShorterOnes) {
    GameDir dir;
    const std::string stored = "Kaelthr\r\n 1500 \r\n-7 \r\n 3 \r\n 42 \r\n 17 \r\nfloresta\r\n 2 \r\n";
    dir.Write("current/main.dat", stored);
    menu::MainState state = menu::ReadMainState();
    EXPECT_EQ(state.heroName, "Kaelthr");
    EXPECT_EQ(state.mapName, "floresta");
    EXPECT_EQ(state.spareTotal, -7);
    // Writing back what was just read must give the same bytes, so a read and a write without a
    // change leave the file as it was.
    menu::WriteMainState(state);
    EXPECT_EQ(dir.Read("current/main.dat"), stored);

    // Shorter names are filled up with blanks to 7 and 8 characters: "Ana" and "vila" get four
    // each. The reader strips them again.
    state.heroName = "Ana";
    state.mapName = "vila";
    menu::WriteMainState(state);
    EXPECT_EQ(dir.Read("current/main.dat"), "Ana    \r\n 1500 \r\n-7 \r\n 3 \r\n 42 \r\n 17 \r\nvila    \r\n 2 \r\n");
    EXPECT_EQ(menu::ReadMainState().heroName, "Ana");
    EXPECT_EQ(menu::HeroDisplayName(1), "Ana");
    EXPECT_EQ(menu::ReadPartySize(), 3);
    EXPECT_EQ(menu::ReadMoney(), 1500);
}

// A name that the reader would cut at a comma, or whose leading blank it
// would skip, goes into quotes; a plain name stays bare, as the game writes it.
TEST(MainState, ANameThatNeedsQuotesIsWrittenInThem) {
    // The padding goes inside the quotes: "Ry,3" becomes seven characters, then the closing quote.
    // An empty name is quoted as seven blanks. A quote in the middle, as in a"b, needs no quoting,
    // since it opens a quoted value only at the start. Nine letters are cut to seven.
    struct Case {
        const char* name;
        const char* line1;
    } cases[] = {{"Ry,3", "\"Ry,3   \"\r\n"}, {"Ryahn", "Ryahn  \r\n"},       {" Ry", "\" Ry    \"\r\n"},
                 {"", "\"       \"\r\n"},        {"a\"b", "a\"b    \r\n"},       {"Kaelthr99", "Kaelthr\r\n"}};
    const std::string rest = " 1500 \r\n-7 \r\n 3 \r\n 42 \r\n 17 \r\nvila    \r\n 2 \r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Write("current/main.dat", "Ana    \r\n" + rest);
        menu::MainState state = menu::ReadMainState();
        state.heroName = c.name;
        menu::WriteMainState(state);
        EXPECT_EQ(dir.Read("current/main.dat"), c.line1 + rest);
        menu::MainState back = menu::ReadMainState();
        EXPECT_EQ(back.heroName, std::string(c.name).substr(0, 7));
        // The last value of the file shows whether the reader lost its place. Stored bare, "Ry,3"
        // would read as the name "Ry" with 3 as the money, and the values after it would move down
        // by one.
        EXPECT_EQ(back.storyStage, 2);
        EXPECT_EQ(menu::HeroDisplayName(1), std::string(c.name).substr(0, 7));
    }
}

// Seeded random names and map names, written and read back: each comes
// back as the reader gives it (cut to its field, trailing blanks gone) and
// every value after it is unchanged, or the write is refused, naming the
// file and leaving it as it was, because the text needs quotes and holds
// one.
TEST(MainState, RandomTextValuesSurviveTheWriteAndTheRead) {
    GameDir dir;
    // Letters and blanks are repeated to come up more often; the comma, quote, tab, \r and \n are
    // the characters that have a meaning for the reader.
    const std::string alphabet = "aaaaRyZ9~'_-.   ,,\"\t\r\n";
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    auto randomText = [&] {
        std::string text;
        // Lengths run from 0 to 10, past both field widths, so empty texts and texts that get cut
        // both occur.
        for (int n = int(rng() % 11); n > 0; --n) text += alphabet[rng() % alphabet.size()];
        return text;
    };
    // Cuts first and strips second, because the cut can lay bare a new trailing blank: "aaaaaa b"
    // at width 7 becomes "aaaaaa " and then "aaaaaa".
    auto asRead = [](std::string text, size_t width) {
        text = text.substr(0, width);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        return text;
    };
    // Restates the refusal rule apart from the writer. A quote inside a quoted value would end it
    // early, so a text that needs quotes and holds one has no stored form: a"b is fine bare, a"b,c
    // is not. The width counts too: in ,aaaaaa" the quote is the eighth character, which the
    // 7-wide field cuts off, so it can be stored.
    auto cannotBeStored = [&](const std::string& text, size_t width) {
        const std::string kept = asRead(text, width);
        const bool needsQuotes = kept.empty() || kept.find_first_of(",\r\n") != std::string::npos ||
                                 kept[0] == ' ' || kept[0] == '\t' || kept[0] == '"';
        return needsQuotes && text.substr(0, width).find('"') != std::string::npos;
    };
    // Gives the first round a valid file to compare with, in case its write is refused.
    dir.Write("current/main.dat", "Ryahn  \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\nvila    \r\n 0 \r\n");
    int written = 0, refused = 0;
    for (int n = 0; n < 3000; ++n) {
        menu::MainState state;
        state.heroName = randomText();
        state.mapName = randomText();
        // The remainder lies in 0..2100000000, so the money never passes the cap.
        state.money = int32_t(rng() % 2100000001u);
        // The full 32-bit range is used, negative values included; storyStage below does the same
        // in 16 bits.
        state.spareTotal = int32_t(rng());
        state.partySize = int16_t(1 + rng() % 5);
        state.posX = int16_t(1 + rng() % 100);
        state.posY = int16_t(1 + rng() % 100);
        state.storyStage = int16_t(rng());
        // Taken before the write, so that a refused write can be shown to have changed nothing.
        const std::string before = dir.Read("current/main.dat");
        SCOPED_TRACE("name [" + state.heroName + "] map [" + state.mapName + "]");
        try {
            menu::WriteMainState(state);
        } catch (const tudo::FatalError& error) {
            ++refused;
            // One text that cannot be stored is enough to refuse the whole record. With the
            // opposite check after a successful write, this ties refusal to the rule in both
            // directions: no needless refusal and no damaged text let through.
            EXPECT_TRUE(cannotBeStored(state.heroName, 7) || cannotBeStored(state.mapName, 8)) << error.what();
            EXPECT_NE(std::string(error.what()).find("current\\main.dat"), std::string::npos) << error.what();
            EXPECT_EQ(dir.Read("current/main.dat"), before);
            continue;
        }
        ++written;
        EXPECT_FALSE(cannotBeStored(state.heroName, 7) || cannotBeStored(state.mapName, 8));
        menu::MainState back = menu::ReadMainState();
        EXPECT_EQ(back.heroName, asRead(state.heroName, 7));
        EXPECT_EQ(back.mapName, asRead(state.mapName, 8));
        EXPECT_EQ(back.money, state.money);
        EXPECT_EQ(back.spareTotal, state.spareTotal);
        EXPECT_EQ(back.partySize, state.partySize);
        EXPECT_EQ(back.posX, state.posX);
        EXPECT_EQ(back.posY, state.posY);
        EXPECT_EQ(back.storyStage, state.storyStage);
        // What was read is written again and read the same.
        menu::WriteMainState(back);
        menu::MainState again = menu::ReadMainState();
        EXPECT_EQ(again.heroName, back.heroName);
        EXPECT_EQ(again.mapName, back.mapName);
        EXPECT_EQ(again.storyStage, back.storyStage);
        // Stops at the first bad round; up to 3000 rounds could otherwise print the same failure.
        if (HasFailure()) break;
    }
    // Both floors keep the loop from passing emptily: a writer that refused nearly everything, or
    // texts that never led to a refusal, would leave one branch unchecked.
    EXPECT_GT(written, 1000);
    EXPECT_GT(refused, 10);
}

TEST(HeroTable, CharacterTableNamesTheNineCharacters) {
    GameDir dir;
    dir.Write("current/main.dat", "Ana    \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\nvila    \r\n 0 \r\n");
    // Character 1 shows the name stored in main.dat but keeps the picture name "Ryahn", so
    // renaming the hero does not change which picture is asked for. Ids outside 1..9 give two
    // empty names and no error.
    struct Case {
        int16_t id;
        const char* display;
        const char* picture;
    } cases[] = {{1, "Ana", "Ryahn"},  {2, "Kamyla", "Kamyla"}, {3, "Jackie", "Jackie"}, {4, "Draco", "Draco"},
                 {5, "Lou", "Lou"},    {6, "Fang", "Fang"},     {7, "Gwen", "Gwen"},     {8, "Tigger", "Tigger"},
                 {9, "Vruno", "Vruno"}, {0, "", ""},            {10, "", ""},            {-1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(menu::HeroDisplayName(c.id), c.display) << c.id;
        EXPECT_EQ(menu::HeroPictureName(c.id), c.picture) << c.id;
    }
}

TEST(MainState, MoneyStopsAtTheCap) {
    // The second case would be 2100004000 and is held at 2100000000. The third would be
    // 4100000000, which does not fit in 32 signed bits, so the cap has to be applied without first
    // forming that sum in an int32_t.
    struct Case {
        int32_t purse, found, stored;
    } cases[] = {{100, 50, 150}, {2099999000, 5000, 2100000000}, {2100000000, 2000000000, 2100000000}};
    for (const Case& c : cases) {
        GameDir dir;
        dir.Write("current/main.dat", "");
        menu::MainState state;
        state.heroName = "Ryahn";
        state.money = c.purse;
        menu::WriteMainState(state);
        menu::AddMoney(c.found);
        EXPECT_EQ(menu::ReadMoney(), c.stored) << c.purse << " + " << c.found;
    }
}

// Two catalogues whose records differ only where the test looks.
void WriteItemCatalogues(const GameDir& dir, int language) {
    // The first option picks the catalogue: 2 reads items.dat and 0 reads items.dt2. Both hold the
    // same numbers, so tests of attack and defense do not depend on it.
    dir.Write("options.dat", Lines({language, 1, 1, 2, 0}));
    // A record is five values: the name, then four numbers, of which the first is the kind, the
    // third the attack and the fourth the defense.
    dir.Write("data/items.dat",
              "\"Espada, longa\"\r\n 1 \r\n 1 \r\n 7 \r\n 0 \r\n\"Elmo   \"\r\n 8 \r\n 0 \r\n 0 \r\n 3 \r\n"
              "P~ao\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
    dir.Write("data/items.dt2",
              "Long sword\r\n 1 \r\n 1 \r\n 7 \r\n 0 \r\nHelmet\r\n 8 \r\n 0 \r\n 0 \r\n 3 \r\n"
              "Bread\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
}

void WriteParty(const GameDir& dir) {
    // Slot 1 holds a two-handed sword (hand2 -1) and a helmet; its stored
    // attack and defense are stale.
    dir.Write("current/pdata.1", Lines({1, 4, 0, 30, 30, 5, 5, 10, 6, 6, 5, 99, 99, 1, -1, 2}));
    // An hp below zero and empty hands: the loader has to pass both through unchanged.
    dir.Write("current/pdata.2", Lines({2, 3, 0, -3, 20, 9, 9, 4, 8, 7, 12, 0, 0, 0, 0, 0}));
    for (int slot = 3; slot <= 5; ++slot) dir.Write("current/pdata." + std::to_string(slot), Lines(std::vector<int>(16, 0)));
}

TEST(HeroTable, LoadWorksOutAttackAndDefenseCountingATwoHandedWeaponOnce) {
    GameDir dir;
    WriteItemCatalogues(dir, 1);
    WriteParty(dir);
    menu::HeroTable table;
    menu::LoadHeroTable(table);
    // The stored strength of 10 plus 7 for the sword. The -1 in the second hand adds nothing, and
    // the stale 99 of the file is not used.
    EXPECT_EQ(table.slot[1].attack, 17);
    // The helmet's 3 is the whole defense; the sword adds 0.
    EXPECT_EQ(table.slot[1].defense, 3);
    EXPECT_EQ(table.slot[2].attack, 4);
    EXPECT_EQ(table.slot[2].hp, -3);
}

TEST(HeroTable, SaveWritesSixteenLinesPerSlot) {
    GameDir dir;
    WriteItemCatalogues(dir, 0);
    WriteParty(dir);
    menu::HeroTable table;
    menu::LoadHeroTable(table);
    table.slot[2].hp = -3;
    table.slot[3].level = 5;
    menu::SaveHeroTable(table);
    EXPECT_EQ(dir.Read("current/pdata.1"), Lines({1, 4, 0, 30, 30, 5, 5, 10, 6, 6, 5, 17, 3, 1, -1, 2}));
    EXPECT_EQ(dir.Read("current/pdata.2"), " 2 \r\n 3 \r\n 0 \r\n-3 \r\n 20 \r\n 9 \r\n 9 \r\n 4 \r\n 8 \r\n 7 \r\n"
                                           " 12 \r\n 4 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(dir.Read("current/pdata.3"), Lines({0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(HeroTable, AShortOrMissingFileIsFatalAndLeavesTheTableAlone) {
    GameDir dir;
    WriteItemCatalogues(dir, 1);
    WriteParty(dir);
    // Fifteen values, one short. Slots 1 and 2 are complete, so the fault is met after two records
    // could already have been read.
    dir.Write("current/pdata.3", Lines(std::vector<int>(15, 1)));
    std::string message = FatalMessage([] {
        menu::HeroTable table;
        // A marker: the file holds 30 for this hp, so a loader that filled the table slot by slot
        // would have overwritten the 77 before failing on slot 3.
        table.slot[1].hp = 77;
        try {
            menu::LoadHeroTable(table);
        } catch (...) {
            EXPECT_EQ(table.slot[1].hp, 77);
            // Passed on so that FatalMessage, outside the lambda, can return the text.
            throw;
        }
    });
    EXPECT_NE(message.find("current\\pdata.3"), std::string::npos) << message;
    EXPECT_NE(message.find("value 16"), std::string::npos) << message;

    std::filesystem::remove(dir.path() + "/current/pdata.5");
    message = FatalMessage([] {
        menu::HeroTable table;
        menu::LoadHeroTable(table);
    });
    // Slot 3 is still one value short at this point, so just the common start of the file names is
    // looked for.
    EXPECT_NE(message.find("current\\pdata"), std::string::npos) << message;
}

TEST(HeroTable, SwapExchangesExperienceRecordsAndTheThreeFileFamilies) {
    GameDir dir;
    WriteItemCatalogues(dir, 1);
    WriteParty(dir);
    // Slot 2 has 40000, more than 16 bits can hold with a sign, so the exchange must carry wider
    // numbers.
    dir.Write("current/pexp.dat", Lines({500, 40000, 7, 12, 0}));
    // Each text names its own family and slot, so a file that lands in the wrong place shows. They
    // are no number lists, which means the swap has to move these files without parsing them.
    for (int slot = 1; slot <= 5; ++slot)
        for (const char* family : {"pitem", "pftech", "pctech"})
            dir.Write(std::string("current/") + family + "." + std::to_string(slot),
                      std::string(family) + " of slot " + std::to_string(slot) + "\r\n");
    menu::HeroTable table;
    menu::LoadHeroTable(table);
    // Changed in memory and not on disk; finding 9 in slot 2 afterwards shows that the swap works
    // on the caller's table.
    table.slot[4].level = 9;
    int16_t exitReason = 0;
    menu::SwapPartySlots(2, 4, table, exitReason);

    EXPECT_EQ(dir.Read("current/pexp.dat"), " 500 \r\n 12 \r\n 7 \r\n 40000 \r\n 0 \r\n");
    EXPECT_EQ(table.slot[2].level, 9);
    EXPECT_EQ(table.slot[4].charId, 2);
    for (const char* family : {"pitem", "pftech", "pctech"}) {
        std::string f = family;
        EXPECT_EQ(dir.Read("current/" + f + ".2"), f + " of slot 4\r\n");
        EXPECT_EQ(dir.Read("current/" + f + ".4"), f + " of slot 2\r\n");
        EXPECT_EQ(dir.Read("current/" + f + ".3"), f + " of slot 3\r\n");
    }
    EXPECT_FALSE(dir.Exists("current/trans.dat"));
    // Set to -1 once the swap has gone through; a failed swap leaves the caller's value as it was,
    // as the next test checks.
    EXPECT_EQ(exitReason, -1);
    // The records reach the disk only through the caller's save.
    EXPECT_EQ(dir.Read("current/pdata.2"), Lines({2, 3, 0, -3, 20, 9, 9, 4, 8, 7, 12, 0, 0, 0, 0, 0}));
}

TEST(HeroTable, SwapWithAFileMissingChangesNothing) {
    GameDir dir;
    dir.Write("current/pexp.dat", Lines({1, 2, 3, 4, 5}));
    for (const char* family : {"pitem", "pftech", "pctech"})
        for (int slot : {1, 3}) dir.Write(std::string("current/") + family + "." + std::to_string(slot), family);
    std::filesystem::remove(dir.path() + "/current/pctech.3");
    menu::HeroTable table;
    int16_t exitReason = 0;
    // The missing file belongs to one family, yet neither the experience nor the backpacks may
    // have moved. The swap must therefore find the gap before it changes anything, or it would
    // leave two heroes half exchanged.
    EXPECT_THROW(menu::SwapPartySlots(1, 3, table, exitReason), tudo::FatalError);
    EXPECT_EQ(dir.Read("current/pexp.dat"), Lines({1, 2, 3, 4, 5}));
    EXPECT_EQ(dir.Read("current/pitem.1"), "pitem");
    EXPECT_EQ(exitReason, 0);
}

TEST(StateFiles, AnInterruptedWriteLeavesTheOldFileWhole) {
    GameDir dir;
    const std::string old = "Ryahn  \r\n 100 \r\n 0 \r\n 1 \r\n 50 \r\n 50 \r\nvila    \r\n 1 \r\n";
    dir.Write("current/main.dat", old);
    menu::MainState state = menu::ReadMainState();
    state.money = 999999;
    // The disk fills after 20 bytes of the new file.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 20;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the writer can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool failed = false;
    try {
        menu::WriteMainState(state);
    } catch (const tudo::FatalError&) {
        failed = true;
    }
    // Restored before the expectations run, since the limit holds for the whole process, including
    // a log file that test output may go to.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(failed);
    EXPECT_EQ(dir.Read("current/main.dat"), old);
    int entries = 0;
    // Counts the directory entries; main.dat should be the one left. The cast to void marks the
    // loop variable as used.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/current")) entries += 1, (void)entry;
    EXPECT_EQ(entries, 1) << "a half-written temporary file was left";
}

TEST(StateFiles, BackpackEntriesAndSpellLists) {
    GameDir dir;
    dir.Write("current/pitem.2", Lines({3, 11, 4, 120, 0, 0, 0, 0, 0}));
    // Entry 0 is the count and entries 1 to 8 are the places.
    EXPECT_EQ(menu::ReadBagEntry(0, 2), 3);
    EXPECT_EQ(menu::ReadBagEntry(3, 2), 120);
    EXPECT_EQ(menu::ReadBagEntry(8, 2), 0);
    // Slots outside the party open nothing: these files do not exist.
    EXPECT_EQ(menu::ReadBagEntry(1, 0), 0);
    EXPECT_EQ(menu::ReadBagEntry(1, 6), 0);
    // Slot 3 lies inside the party, so its missing file is fatal, unlike slots 0 and 6 above.
    EXPECT_THROW(menu::ReadBagEntry(1, 3), tudo::FatalError);

    menu::ItemList bag = menu::ReadItemList(menu::BackpackFile(2));
    bag.place[4] = -1;
    menu::WriteItemList(menu::BackpackFile(2), bag);
    // The list is stored as given: the -1 goes out as it stands, and the count stays 3 and is not
    // worked out again.
    EXPECT_EQ(dir.Read("current/pitem.2"), Lines({3, 11, 4, 120, -1, 0, 0, 0, 0}));
    menu::SpellList spells;
    // Places not set here come out as 0 in the file checked below.
    spells.first = 2;
    spells.place[1] = 13;
    spells.place[8] = 34;
    menu::WriteSpellList(menu::FieldSpellFile(4), spells);
    EXPECT_EQ(dir.Read("current/pctech.4"), Lines({2, 13, 0, 0, 0, 0, 0, 0, 34}));
    EXPECT_EQ(menu::ReadSpellList(menu::FieldSpellFile(4)).place[8], 34);
    // Three values where a spell list has nine.
    dir.Write("current/pftech.1", Lines({0, 5, 9}));
    EXPECT_THROW(menu::ReadSpellList(menu::BattleSpellFile(1)), tudo::FatalError);
}

TEST(Catalogues, LookUpTheLanguageInForceAndGiveNeutralAnswersForNoItem) {
    GameDir dir;
    // Without any catalogue, ids of 0 or less must not open one.
    EXPECT_EQ(menu::ItemName(0), "-");
    EXPECT_EQ(menu::ItemKind(-1), 0);
    EXPECT_EQ(menu::ItemDroppable(0), -1);
    EXPECT_EQ(menu::SpellName(0), "-");
    EXPECT_EQ(menu::SpellCost(0), 0);
    // Starts from 5 so that a call which left its outputs untouched would give 10, not 0.
    int16_t attack = 5, defense = 5;
    menu::ItemBonuses(0, attack, defense);
    EXPECT_EQ(attack + defense, 0);

    WriteItemCatalogues(dir, 2);
    EXPECT_EQ(menu::ItemName(1), "Espada, longa");
    EXPECT_EQ(menu::ItemName(2), "Elmo");  // blanks inside the quotes are stripped too
    EXPECT_EQ(menu::ItemName(3), "P~ao");
    // -1 marks the hand blocked by a two-handed weapon. It has no record; its text depends on the
    // language alone.
    EXPECT_EQ(menu::ItemName(-1), "/2 m~aos");
    EXPECT_EQ(menu::ItemKind(2), 8);
    EXPECT_EQ(menu::ItemDroppable(2), 0);
    menu::ItemBonuses(2, attack, defense);
    EXPECT_EQ(attack, 0);
    EXPECT_EQ(defense, 3);

    // Rewrites options.dat between lookups: the next name must come from the other catalogue, so
    // the language cannot be kept from an earlier call.
    WriteItemCatalogues(dir, 0);
    EXPECT_EQ(menu::ItemName(1), "Long sword");
    EXPECT_EQ(menu::ItemName(-1), "/2 hand");
    std::string message = FatalMessage([] { menu::ItemName(4); });
    EXPECT_NE(message.find("data\\items.dt2"), std::string::npos) << message;

    // A spell record is two values, the name and the cost, so the second record starts at the
    // third value.
    dir.Write("data/magia.dt2", "Cura  \r\n 4 \r\n\"Fogo, grande  \"\r\n 12 \r\n");
    EXPECT_EQ(menu::SpellName(1), "Cura");
    EXPECT_EQ(menu::SpellName(2), "Fogo, grande");
    EXPECT_EQ(menu::SpellCost(2), 12);
    EXPECT_EQ(menu::SpellCost(1), 4);
    EXPECT_THROW(menu::SpellCost(3), tudo::FatalError);
}

// Skipping the records before the one looked up reads them as that record
// is read: names as text values (an empty line is an empty name, a quoted
// name may run over a line end), numbers past empty lines in front of them.
TEST(Catalogues, EarlierRecordsAreSkippedTheWayTheyAreRead) {
    GameDir dir;
    dir.Write("options.dat", Lines({0, 1, 1, 2, 0}));
    // Records differ in their number of lines: the first takes seven, with empty lines before two
    // of its numbers, and the second opens with an empty line that is its name. Skipping five
    // lines a record would land inside the first one.
    dir.Write("data/items.dt2",
              "Long sword\r\n\r\n 1 \r\n 1 \r\n\r\n 7 \r\n 0 \r\n"
              "\r\n 8 \r\n 0 \r\n 0 \r\n 3 \r\n"
              "\"Bread, hot\r\nloaf\"\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n"
              "Cape\r\n 9 \r\n 1 \r\n 0 \r\n 2 \r\n");
    struct Case {
        int16_t id;
        const char* name;
        int16_t kind, defense;
    } cases[] = {{1, "Long sword", 1, 0}, {2, "", 8, 3}, {3, "Bread, hot\r\nloaf", 0, 0}, {4, "Cape", 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(menu::ItemName(c.id), c.name);
        EXPECT_EQ(menu::ItemKind(c.id), c.kind);
        int16_t attack = 0, defense = 0;
        menu::ItemBonuses(c.id, attack, defense);
        EXPECT_EQ(defense, c.defense);
    }
    // The file ends cleanly after record 4, so the message tells of a missing item and not of a
    // bad value.
    std::string message = FatalMessage([] { menu::ItemKind(5); });
    EXPECT_NE(message.find("data\\items.dt2 has no item 5"), std::string::npos) << message;

    dir.Write("data/magia.dt2", "Cura\r\n\r\n 4 \r\n\"Fogo,\r\ngrande\"\r\n\r\n\r\n 12 \r\nGelo\r\n 7 \r\n");
    EXPECT_EQ(menu::SpellCost(1), 4);
    EXPECT_EQ(menu::SpellName(2), "Fogo,\r\ngrande");
    EXPECT_EQ(menu::SpellCost(2), 12);
    EXPECT_EQ(menu::SpellName(3), "Gelo");
    EXPECT_EQ(menu::SpellCost(3), 7);
}

// Lookups in any order give each record as it stands in the catalogue read
// at that lookup: one changed since (same length, other values; shorter;
// broken after the records already found) is taken as it now is, and a
// value that is not a number is named by its place in the whole file.
TEST(Catalogues, EveryLookupTakesTheCatalogueAsItNowIs) {
    GameDir dir;
    dir.Write("options.dat", Lines({0, 1, 1, 2, 0}));
    const std::string first = "Sword\r\n 1 \r\n 1 \r\n 7 \r\n 0 \r\nHelm\r\n 8 \r\n 0 \r\n 0 \r\n 3 \r\n"
                              "Cape\r\n 9 \r\n 1 \r\n 0 \r\n 2 \r\n";
    dir.Write("data/items.dt2", first);
    // Goes back and repeats ids as well as moving forward, so a lookup cannot rely on where the
    // last one ended.
    const struct {
        int16_t id;
        int16_t kind;
    } order[] = {{3, 9}, {1, 1}, {2, 8}, {3, 9}, {1, 1}};
    for (const auto& c : order) EXPECT_EQ(menu::ItemKind(c.id), c.kind) << c.id;
    EXPECT_THROW(menu::ItemKind(4), tudo::FatalError);
    // The failed lookup just before must not spoil the next one.
    EXPECT_EQ(menu::ItemKind(2), 8);

    std::string second = first;
    // Each replacement hits the first match, which is the kind of item 2 and then of item 3. The
    // file size stays the same, so size alone cannot tell that the file changed.
    second.replace(second.find(" 8 "), 3, " 6 ");
    second.replace(second.find(" 9 "), 3, " 5 ");
    dir.Write("data/items.dt2", second);
    EXPECT_EQ(menu::ItemKind(3), 5);
    EXPECT_EQ(menu::ItemKind(2), 6);

    dir.Write("data/items.dt2", first.substr(0, first.find("Cape")));
    std::string message = FatalMessage([] { menu::ItemKind(3); });
    EXPECT_NE(message.find("data\\items.dt2 has no item 3"), std::string::npos) << message;
    EXPECT_EQ(menu::ItemName(2), "Helm");

    // The first two records hold ten values, "Cape" is the eleventh and "x" the twelfth, the
    // number the message must give.
    dir.Write("data/items.dt2", first.substr(0, first.find("Cape")) + "Cape\r\n x \r\n");
    // The broken value lies after this record, so it must not stop the lookup.
    EXPECT_EQ(menu::ItemKind(2), 8);
    message = FatalMessage([] { menu::ItemKind(3); });
    EXPECT_NE(message.find("value 12 of data\\items.dt2 is not a number"), std::string::npos) << message;
    EXPECT_EQ(menu::ItemName(1), "Sword");
}

TEST(ModeFile, ReadsQuotedOrBareWordsAndWritesExactBytes) {
    GameDir dir;
    // A missing number reads as 0 and a missing word as empty, with no fatal error, even in an
    // empty file. In the last case the first line holds blanks alone: the word is empty and the 7
    // is still found as the number.
    struct Case {
        const char* bytes;
        const char* word;
        int16_t number;
    } cases[] = {{"\"combat\"\r\n", "combat", 0}, {"camp\r\n", "camp", 0}, {"  \"hist\"\r\n-4\r\n", "hist", -4},
                 {"boss\r\n 3 \r\n", "boss", 3}, {"", "", 0}, {"\r\n", "", 0}, {"   ", "", 0},
                 {"  \r\n7\r\n", "", 7}};
    for (const Case& c : cases) {
        dir.Write("current/stat.dat", c.bytes);
        EXPECT_EQ(menu::ReadModeWord(), c.word) << c.bytes;
        EXPECT_EQ(menu::ReadModeNumber(), c.number) << c.bytes;
    }
    // The word is the first value, not the first line that holds one: an
    // empty first line is an empty word, which the dispatcher runs as camp.
    dir.Write("current/stat.dat", "\r\ncombat\r\n");
    EXPECT_EQ(menu::ReadModeWord(), "");
    // The caller supplies the quotes as part of the word. The number is written bare, "0" and not
    // " 0 " as in the other state files.
    menu::WriteModeWord("\"hist\"", 0);
    EXPECT_EQ(dir.Read("current/stat.dat"), "\"hist\"\r\n0\r\n");
    menu::WriteModeWord("\"hist\"", -4);
    EXPECT_EQ(dir.Read("current/stat.dat"), "\"hist\"\r\n-4\r\n");
    // Without a number the file is the word's line alone, and the number line of the previous
    // write is gone.
    menu::WriteModeWord("camp");
    EXPECT_EQ(dir.Read("current/stat.dat"), "camp\r\n");
}

// Each word is spelt as the game's files hold it, and a quoted form reads
// as its word.
TEST(ModeFile, TheQuotedFormsReadAsTheirWords) {
    GameDir dir;
    dir.Write("current/stat.dat", "");
    struct Case {
        const char* stored;
        const char* word;
    } cases[] = {{menu::kQuotedCombatWord, menu::kCombatWord},
                 {menu::kQuotedHistWord, menu::kHistWord},
                 {menu::kCampWord, "camp"},
                 {menu::kCombatWord, "combat"},
                 {menu::kBossWord, "boss"},
                 {menu::kQuitWord, "quit"},
                 {menu::kHistWord, "hist"}};
    for (const Case& c : cases) {
        menu::WriteModeWord(c.stored);
        EXPECT_EQ(menu::ReadModeWord(), c.word) << c.stored;
    }
    // Pins the stored bytes: the loop above would also pass if the quoted constants had lost their
    // quotes.
    EXPECT_EQ(std::string(menu::kQuotedCombatWord), "\"combat\"");
    EXPECT_EQ(std::string(menu::kQuotedHistWord), "\"hist\"");
}

}  // namespace
