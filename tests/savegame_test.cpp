// The savegame program, run as the launcher and the field menu run it, and
// the slot archive it keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/slot_archive.h"
#include "menu/formats/state_files.h"
#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

using Outcome = testing_support::ChildResult;

// Runs the real program in the game directory. `fileLimit` > 0 lets no file
// grow past that many bytes, and its write fails as on a full disk; with
// `crash` the program starts with the size-limit signal at its default,
// which would kill it there, and has to ignore it itself.
Outcome RunSavegame(const std::vector<std::string>& args, rlim_t fileLimit = 0, bool crash = false) {
    // The argument vector starts with the program's own name, so callers pass only what follows
    // it: {"S3"} becomes {"savegame", "S3"}.
    std::vector<std::string> argv = {"savegame"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing_support::RunChild({.args = argv,
                                      .folder = testing_support::GameBin(),
                                      .fileLimit = fileLimit,
                                      .killAtLimit = crash,
                                      .captureErrors = true});
}

// Maps each file name to its bytes, so comparing two maps shows a missing, an added or a changed
// file alike, whatever order the directory lists them in.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    // directory_iterator would throw on a missing folder; here that counts as a folder without
    // files.
    if (!fs::exists(folder)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The bytes include NUL, CR, LF and 0x1A, so a store or load that handled the file as text, or
// stopped at a NUL, would show up in the comparison.
std::string AllByteValues() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    return bytes;
}

// A game in progress: the leader Kaelthr at level 5 on the map "vila".
void WriteGame(const GameDir& dir, const std::string& money) {
    dir.Write("current/main.dat", "Kaelthr\r\n" + money + "\r\n 0 \r\n 1 \r\n 12 \r\n 30 \r\nvila    \r\n 1 \r\n");
    // The second line is the leader's level, which the label shows as "L5".
    dir.Write("current/pdata.1", " 1 \r\n 5 \r\n" + std::string(14 * 5, ' '));
    dir.Write("current/stat.dat", "camp\r\n");
    dir.Write("current/chest.dat", std::string(100, '\n'));
    dir.Write("current/odd.bin", AllByteValues());
}

TEST(Savegame, RefusesBadArgumentsAndChangesNothing) {
    GameDir dir;
    dir.Write("current/main.dat", "kept");
    // Commands are one capital letter and a slot number, alone. S0 is refused although the last
    // savegame test loads L0: slot 0 can be read but not stored into.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"X3"}, {"l3"}, {"s3"}, {"S0"}, {"S10"}, {"L10"}, {"L-1"}, {"L"}, {"3"}, {"L3", "S3"}, {"LL"}};
    for (const auto& args : bad) {
        Outcome run = RunSavegame(args);
        // An empty argument list has no args[0] to print, so it gets a name of its own.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(run.errors.find("usage"), std::string::npos);
    }
    EXPECT_EQ(dir.Read("current/main.dat"), "kept");
    // Not even the empty archive folder may be made for a refused command.
    EXPECT_FALSE(dir.Exists("savegame"));
}

TEST(Savegame, StoreThenLoadGivesBackEveryFileByteForByte) {
    GameDir dir;
    WriteGame(dir, " 1234 ");
    // Taken before the store, so it also shows whether storing itself altered current.
    const auto saved = FilesIn(dir.path() + "/current");
    ASSERT_EQ(RunSavegame({"S3"}).status, 0);
    EXPECT_TRUE(dir.Exists("savegame/3.sav"));

    // The chooser's reader takes the label up to its first comma.
    menu::FieldReader label = menu::OpenFieldFile("savegame\\3.ide");
    // The date and time are those of the run, so only their shape is checked. regex_match has to
    // cover the whole field, which rules out padding or anything extra before the comma.
    EXPECT_TRUE(std::regex_match(menu::ReadTextField(label), std::regex("Kaelthr L5 vila \\d\\d/\\d\\d \\d\\d:\\d\\d")));

    // The game goes on: files change, come and go.
    WriteGame(dir, " 99 ");
    // Loading has to replace the folder as a whole: this file must vanish, the removed chest.dat
    // must return and the money must go back from 99 to 1234.
    dir.Write("current/stray.dat", "not in the save");
    fs::remove(dir.path() + "/current/chest.dat");
    ASSERT_EQ(RunSavegame({"L3"}).status, 0);
    EXPECT_EQ(FilesIn(dir.path() + "/current"), saved);
}

TEST(Savegame, TheLabelFitsTheSlotChooser) {
    GameDir dir;
    WriteGame(dir, " 1 ");
    // Replaces the main.dat just written with one whose map name fills all eight characters, for a
    // longer label.
    dir.Write("current/main.dat", "Kaelthr\r\n 1 \r\n 0 \r\n 1 \r\n 12 \r\n 30 \r\nfloresta\r\n 1 \r\n");
    dir.Write("current/pdata.1", " 1 \r\n 12 \r\n" + std::string(14 * 5, ' '));
    ASSERT_EQ(RunSavegame({"S7"}).status, 0);
    menu::FieldReader label = menu::OpenFieldFile("savegame\\7.ide");
    // With the time the label would take 32 characters, so it ends after the date, at 26. The
    // label of the store test, with a shorter level and map name, takes 27 and keeps its time.
    EXPECT_TRUE(std::regex_match(menu::ReadTextField(label), std::regex("Kaelthr L12 floresta \\d\\d/\\d\\d")));
}

TEST(Savegame, LoadingAnEmptyOrDamagedSlotLeavesNoMainDat) {
    GameDir dir;
    WriteGame(dir, " 1 ");
    ASSERT_EQ(RunSavegame({"S2"}).status, 0);
    // Kept in memory because the loop below overwrites the slot file in every round.
    const std::string good = dir.Read("savegame/2.sav");

    Outcome empty = RunSavegame({"L4"});
    EXPECT_NE(empty.status, 0);
    EXPECT_NE(empty.errors.find("slot 4 is empty"), std::string::npos) << empty.errors;
    // A failed load does not leave the former game in place: main.dat, written by WriteGame above,
    // has to be gone.
    EXPECT_FALSE(dir.Exists("current/main.dat"));

    std::string flipped = good;
    // Flips a single bit in the middle and keeps the length, so a check of the size alone would
    // not notice it.
    flipped[good.size() / 2] ^= 0x20;
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"one byte changed", flipped},
        {"not an archive", "Kaelthr\r\n 1 \r\n"},
        {"empty", ""}};
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        // The failed load of the round before removed main.dat. Without writing it again, the last
        // check of this round would pass whatever the program did.
        WriteGame(dir, " 1 ");
        dir.Write("savegame/2.sav", bytes);
        Outcome run = RunSavegame({"L2"});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find("slot 2 cannot be loaded"), std::string::npos) << run.errors;
        EXPECT_FALSE(dir.Exists("current/main.dat"));
    }
}

TEST(Savegame, AFailedStoreLeavesTheOldSlotLoadable) {
    for (bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "the size-limit signal at its default" : "disk full");
        GameDir dir;
        WriteGame(dir, " 500 ");
        ASSERT_EQ(RunSavegame({"S5"}).status, 0);
        const auto old = FilesIn(dir.path() + "/current");
        const std::string oldLabel = dir.Read("savegame/5.ide");

        // The money differs from the stored 500, so a slot that took in any of the new game would
        // fail the comparison after the load.
        WriteGame(dir, " 777777 ");
        // The limit of 64 bytes is far below what the game holds, odd.bin alone having 256, so the
        // archive cannot be written in full.
        Outcome failed = RunSavegame({"S5"}, 64, crash);
        EXPECT_NE(failed.status, 0);
        EXPECT_EQ(dir.Read("savegame/5.ide"), oldLabel);

        // Runs without a limit: what is tested is the slot the failed store left behind, not a
        // second failure.
        ASSERT_EQ(RunSavegame({"L5"}).status, 0);
        EXPECT_EQ(FilesIn(dir.path() + "/current"), old);
    }
}

TEST(Savegame, StoringNeedsAGame) {
    GameDir dir;
    // A folder with some state but no main.dat does not count as a game.
    dir.Write("current/pdata.1", " 1 \r\n");
    Outcome run = RunSavegame({"S1"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("main.dat"), std::string::npos) << run.errors;
    EXPECT_FALSE(dir.Exists("savegame/1.sav"));
}

TEST(Savegame, TheShippedStartingStateLoadsAsANewGame) {
    GameDir dir;
    // This source lies in tests/, so the first parent_path gives that folder and the second the
    // root that holds content/.
    const std::string source = (fs::path(__FILE__).parent_path().parent_path() / "content" / "newgame").string();
    fs::create_directories(dir.path() + "/savegame");
    // The slot file is packed directly, since the program takes no S0.
    menu::PackFolderIntoSlotArchive(source, dir.path() + "/savegame/0.sav");
    // Left from an earlier game; the comparison below fails if this text survives the load.
    dir.Write("current/stat.dat", "quit\r\n");
    ASSERT_EQ(RunSavegame({"L0"}).status, 0);

    auto shipped = FilesIn(source);
    // The packer leaves this file out of the archive, so it is not expected in current either.
    shipped.erase(".gitattributes");
    EXPECT_EQ(FilesIn(dir.path() + "/current"), shipped);
    menu::MainState state = menu::ReadMainState();
    EXPECT_EQ(state.partySize, 1);
    EXPECT_EQ(state.mapName, "vila");
    // The heroes carry equipment, whose bonuses come from the built item
    // catalogue of the language chosen.
    const char* game = std::getenv("MORVANE_GAME");
    fs::create_directories(dir.path() + "/data");
    fs::copy_file(fs::path(game ? game : "game") / "data" / "items.dat", dir.path() + "/data/items.dat");
    dir.Write("options.dat", " 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    menu::HeroTable table;
    menu::LoadHeroTable(table);
    EXPECT_EQ(menu::HeroDisplayName(table.slot[1].charId), "Ryahn");
    EXPECT_GT(table.slot[1].hp, 0);
    // Packing is deterministic: the builder makes the same bytes each time.
    EXPECT_EQ(menu::SlotArchiveOfFolder(source), menu::SlotArchiveOfFolder(source));
}

// A CRC-32 to dress a hand-made archive as a sound one.
uint32_t Crc32(const std::string& bytes) {
    // The usual reflected CRC-32, one bit at a time: start from all ones, shift right, complement
    // at the end. The text "123456789" gives 0xCBF43926.
    uint32_t crc = 0xFFFFFFFFu;
    // The loop variable is unsigned: a negative char would be sign-extended and disturb the upper
    // 24 bits of the CRC.
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(SlotArchive, RefusesEveryCutAndAnyNameThatLeavesTheFolder) {
    const std::vector<uint8_t> archive =
        menu::EncodeSlotArchive({{"main.dat", {'a', 'b'}}, {"pdata.1", {}}, {"wxyz.dat", {'9'}}});
    std::vector<menu::SlotFile> files;
    std::string why;
    ASSERT_TRUE(menu::DecodeSlotArchive(archive, files, why)) << why;
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].name, "wxyz.dat");
    // Tries every proper prefix, from no bytes at all to all but the last one, so a cut inside a
    // name, a length, the data or the checksum is covered.
    for (size_t length = 0; length < archive.size(); ++length)
        EXPECT_FALSE(menu::DecodeSlotArchive({archive.begin(), archive.begin() + long(length)}, files, why)) << length;

    // The same archive with "wxyz.dat" renamed and the checksum made right.
    std::string body(archive.begin(), archive.end() - 4);
    for (const char* name : {"../x.dat", "a\\..\\bc", "/etc/pwd", ".tmp-1-x", "x:\\y.dat"}) {
        std::string forged = body;
        forged.replace(forged.find("wxyz.dat"), 8, name);
        uint32_t crc = Crc32(forged);
        // The checksum goes in with its lowest byte first: 0xCBF43926 would be appended as 26 39
        // F4 CB.
        for (int i = 0; i < 4; ++i) forged += char(crc >> (8 * i));
        EXPECT_FALSE(menu::DecodeSlotArchive({forged.begin(), forged.end()}, files, why)) << name;
        // The vector is reused from the earlier calls, so a refusal has to leave it empty rather
        // than hold files of a former or partial decode.
        EXPECT_TRUE(files.empty());
    }
}

TEST(SlotArchive, NamesArePlainDosNames) {
    // "iventory.dat" uses the full eight letters before the dot and three after it; "trans" shows
    // that the extension may be absent.
    for (const char* good : {"main.dat", "pdata.1", "iventory.dat", "chest.dat", "0.sav", "trans"})
        EXPECT_TRUE(menu::IsConfinedSlotName(good)) << good;
    for (const char* bad : {"", ".", "..", "../a", "a/b", "a\\b", "c:x", ".hidden", "toolongname.dat", "x.abcd",
                            "a b.dat", "a.", "a.b.c"})
        EXPECT_FALSE(menu::IsConfinedSlotName(bad)) << bad;
}

}  // namespace
