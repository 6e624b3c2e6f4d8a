// Files that are not what the game wrote: names that try to leave the game
// directory, files far larger than any the game writes, folders, devices
// and FIFOs where a file belongs, endless lines, counts below zero and
// pictures of sizes no screen holds. Each is refused with a message naming
// the file, or read in a safe way the reader documents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "tests/robustness_fixtures.h"
#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/music.h"
#include "tudo/picture.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/host_limits.h"
#include "tudo/platform/script.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

// The message of the FatalError `work` ends with; "" when it ends well.
template <typename Work>
std::string FatalOf(Work work) {
    try {
        work();
    } catch (const tudo::FatalError& error) {
        return error.what();
    }
    return "";
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file of `size` bytes that takes no room on the disk (a sparse file).
void SparseFile(const std::string& relative, int64_t size) {
    if (fs::path(relative).has_parent_path()) fs::create_directories(fs::path(relative).parent_path());
    { std::ofstream(relative, std::ios::binary); }
    fs::resize_file(relative, uintmax_t(size));
}

TEST(HostileNames, EveryWayOutOfTheGameDirectoryIsRefusedByEveryOperation) {
    GameDir dir;
    dir.Write("gif/a.xao", "x");
    const fs::path outside = fs::path(dir.path()).parent_path();
    const std::string names[] = {
        "..",
        "..\\escape-hostile",
        "gif\\..",
        "gif\\..\\..\\escape-hostile",
        "a/../../escape-hostile",
        "gif\\..\\a.xao",
        "\\..\\escape-hostile",
        "/tmp/escape-hostile",
        "\\\\server\\share\\escape-hostile",
        "C:escape-hostile",
        "c:\\escape-hostile",
        "gif\\c:escape-hostile",
        "gif\\a.xao:stream",
        std::string("gif\\a\0b", 7),
        "",
        "\\",
        std::string(300, 'x'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name [" + name.substr(0, 40) + "]");
        EXPECT_THROW(tudo::HostPath(name), tudo::FatalError);
        EXPECT_THROW(tudo::ReadFileBytes(name), tudo::FatalError);
        EXPECT_THROW(tudo::WriteFileText(name, "no"), tudo::FatalError);
        EXPECT_THROW(tudo::MakeFolder(name), tudo::FatalError);
        EXPECT_THROW(tudo::DeleteFile(name), tudo::FatalError);
        EXPECT_THROW(tudo::RenameFile("gif\\a.xao", name), tudo::FatalError);
        EXPECT_THROW(tudo::CopyFile("gif\\a.xao", name), tudo::FatalError);
        EXPECT_THROW(menu::OpenFieldFile(name), tudo::FatalError);
    }
    EXPECT_FALSE(fs::exists(outside / "escape-hostile"));
    EXPECT_FALSE(fs::exists("/tmp/escape-hostile"));
    EXPECT_EQ(dir.Read("gif/a.xao"), "x");
}

// Dots that are no ".." part name plain files in their folder.
TEST(HostileNames, DotsThatAreNoParentPartStayInsideTheirFolder) {
    GameDir dir;
    tudo::MakeFolder("gif");
    for (const char* name : {"gif\\...", "gif\\. .", "gif\\..a", "gif\\a..", "gif\\...xao", "gif\\.\\b"}) {
        tudo::WriteFileText(name, name);
        const std::string path = tudo::HostPath(name);
        EXPECT_EQ(path.rfind("gif/", 0), 0u) << name << " -> " << path;
        EXPECT_EQ(dir.Read(path), name);
    }
}

// The bound of each kind lies far above the largest file of it the game
// writes; a file one byte past it is refused by name before it is read, one
// at the bound is read.
TEST(HostileSizes, AFileLargerThanAnyOfItsKindIsRefusedNamingIt) {
    GameDir dir;
    struct Case {
        const char* dosName;
        const char* hostName;
        int64_t bound;
    };
    const Case cases[] = {
        {"current\\stat.dat", "current/stat.dat", 4 << 10}, {"data\\txtchump.dat", "data/txtchump.dat", 1 << 20},
        {"gif\\titulo.gif", "gif/titulo.gif", 1 << 20},     {"gif\\fundo1.scr", "gif/fundo1.scr", 1 << 20},
        {"savegame\\3.sav", "savegame/3.sav", 4 << 20},     {"ani\\titulo.flc", "ani/titulo.flc", 16 << 20},
        {"CURRENT\\STAT.DAT", "current/stat.dat", 4 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosName);
        EXPECT_EQ(tudo::platform::ReadLimitOf(c.dosName), c.bound);
        SparseFile(c.hostName, c.bound);
        EXPECT_EQ(tudo::ReadFileBytes(c.dosName).size(), size_t(c.bound));
        SparseFile(c.hostName, c.bound + 1);
        const std::string message = FatalOf([&] { tudo::ReadFileBytes(c.dosName); });
        EXPECT_TRUE(Holds(message, std::string(c.dosName) + " is larger than any file of its kind")) << message;
    }
}

// A stat.dat of megabytes: the dispatcher's reading of the mode word is
// refused naming the file, at once and without reading it.
TEST(HostileSizes, AModeFileOfMegabytesIsRefusedBeforeItIsRead) {
    GameDir dir;
    dir.Write("current/stat.dat", "camp\r\n" + std::string(3 << 20, ' '));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadModeWord(); }), "current\\stat.dat is larger than"));
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadModeNumber(); }), "current\\stat.dat is larger than"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    dir.Write("current/stat.dat", "boss\r\n 3 \r\n" + std::string(4000, ' '));
    EXPECT_EQ(menu::ReadModeWord(), "boss");
    EXPECT_EQ(menu::ReadModeNumber(), 3);
}

// A folder, a FIFO without a writer or a device in the place of a game
// file: refused by name at once, never a wait or an endless read.
TEST(HostileSizes, FoldersFifosAndDevicesWhereAFileBelongsAreRefusedAtOnce) {
    GameDir dir;
    fs::create_directories("current/stat.dat");
    ASSERT_EQ(mkfifo("options.dat", 0600), 0);
    fs::create_directories("data");
    fs::create_symlink("/dev/zero", "data/edata.dat");
    fs::create_symlink("/dev/null", "data/magia.dat");
    struct Case {
        const char* dosName;
        const char* problem;
    };
    for (const Case& c : {Case{"current\\stat.dat", " is a folder, not a file"},
                          Case{"options.dat", " is not a plain file"}, Case{"data\\edata.dat", " is not a plain file"},
                          Case{"data\\magia.dat", " is not a plain file"}}) {
        SCOPED_TRACE(c.dosName);
        EXPECT_TRUE(Holds(FatalOf([&] { tudo::ReadFileBytes(c.dosName); }), std::string(c.dosName) + c.problem));
        EXPECT_TRUE(Holds(FatalOf([&] { menu::OpenFieldFile(c.dosName); }), std::string(c.dosName) + c.problem));
    }
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadModeWord(); }), "current\\stat.dat is a folder"));
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadLanguage(); }), "options.dat is not a plain file"));
    // Only a name that holds nothing at all is missing.
    EXPECT_TRUE(Holds(FatalOf([] { menu::OpenFieldFile("data\\items.dat"); }), "data\\items.dat is missing"));
}

// Text files bound their lines too: a value with no line end after it for
// longer than any line the game writes names the file and the line.
TEST(HostileSizes, ATextLineLongerThanAnyTheGameWritesNamesTheFileAndTheLine) {
    GameDir dir;
    const size_t bound = tudo::platform::kLineReadLimit;
    dir.Write("options.dat", " 1 \r\n 1 \r\n" + std::string(bound + 1, '7') + "\r\n");
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadLanguage(); }), "options.dat line 3 is longer than"));
    dir.Write("options.dat", " 1 \r\n 1 \r\n" + std::string(bound + 1, '7'));
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadLanguage(); }), "options.dat line 3 is longer than"));
    // At the bound the line is read, and its number is out of range.
    dir.Write("options.dat", " 1 \r\n 1 \r\n 1 \r\n" + std::string(bound, '7') + "\r\n 0 \r\n");
    EXPECT_EQ(menu::ReadLanguage(), 1);
    EXPECT_TRUE(Holds(FatalOf([] { menu::ReadSpeed(); }), "value 4 of options.dat is out of range"));
}

struct ScriptEnv {
    explicit ScriptEnv(const std::string& name) { setenv("MORVANE_SCRIPT", name.c_str(), 1); }
    ~ScriptEnv() { unsetenv("MORVANE_SCRIPT"); }
};

// The script's message, "" when it loads.
std::string ScriptFailure(const std::string& name) {
    ScriptEnv env(name);
    try {
        tudo::platform::LoadScript();
    } catch (const tudo::platform::Failure& failure) {
        return failure.what();
    }
    return "";
}

TEST(HostileScripts, AScriptIsAPlainFileOfBoundedSizeAndLines) {
    GameDir dir;
    const size_t lineBound = tudo::platform::kLineReadLimit;
    dir.Write("good.txt", "0 key 28 down\n10 key 28 up\n# " + std::string(lineBound - 2, 'c') + "\n20 stop\n");
    dir.Write("long.txt", "0 key 28 down\n0 shot " + std::string(lineBound, 'f') + "\n");
    dir.Write("endless.txt", "0 key 28 down\n" + std::string(lineBound + 1, ' '));
    SparseFile("huge.txt", tudo::platform::kScriptReadLimit + 1);
    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    fs::create_directories("folder.txt");
    struct Case {
        std::string name;
        std::string failure;  // "" when the script loads
    };
    const Case cases[] = {
        {"good.txt", ""},
        {"long.txt", "script long.txt line 2 is longer than 4096 bytes"},
        {"endless.txt", "script endless.txt line 2 is longer than 4096 bytes"},
        {"huge.txt", "script huge.txt is larger than 67108864 bytes"},
        {"/dev/zero", "script /dev/zero is not a plain file"},
        {"fifo.txt", "script fifo.txt is not a plain file"},
        {"folder.txt", "script folder.txt is a folder, not a file"},
        {"missing.txt", "cannot open script missing.txt"},
    };
    for (const Case& c : cases) {
        const std::string failure = ScriptFailure(c.name);
        if (c.failure.empty()) {
            EXPECT_EQ(failure, "") << c.name;
        } else {
            EXPECT_TRUE(Holds(failure, c.failure)) << c.name << ": " << failure;
        }
    }
    ScriptEnv env("good.txt");
    const std::vector<tudo::platform::ScriptEvent> events = tudo::platform::LoadScript();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].line, 4);
    EXPECT_EQ(tudo::platform::LoadScript(2).size(), 1u);
}

// The program given such a script ends at once with a message naming it and
// a failure status, instead of reading on.
TEST(HostileScripts, AProgramGivenAnEndlessOrHugeScriptEndsAtOnceNamingIt) {
    GameDir dir;
    testing_support::CopyBuiltGame(dir);
    SparseFile("huge.txt", int64_t(4) << 30);
    for (const char* script : {"/dev/zero", "huge.txt"}) {
        testing_support::ChildRun run;
        run.args = {"main"};
        run.folder = testing_support::GameBin();
        run.env = {{"MORVANE_SCRIPT", script}};
        run.captureErrors = true;
        const auto start = std::chrono::steady_clock::now();
        const testing_support::ChildResult result = testing_support::RunChild(run);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << script;
        EXPECT_NE(result.status, 0) << script;
        EXPECT_TRUE(Holds(result.errors, std::string("script ") + script + " is")) << script << ": " << result.errors;
    }
}

// A song of gigabytes (its length past what 32 bits hold) is left out as a
// missing one is: no music, and no buffer of half its size.
TEST(HostileSizes, ASongLargerThanAnyTheGameWritesIsLeftOut) {
    GameDir dir;
    setenv("BLASTER", "A220 I5 D1 T4", 1);
    for (int64_t size : {int64_t(1) << 20, (int64_t(1) << 20) + 1, int64_t(3) << 30, int64_t(5) << 30}) {
        SCOPED_TRACE(size);
        SparseFile("midi/song.mid", size);
        tudo::musicBuffer.clear();
        tudo::LoadMusic("midi\\song.mid");
        if (size <= tudo::platform::ReadLimitOf("midi\\song.mid")) {
            EXPECT_EQ(tudo::musicOn, -1);
            EXPECT_EQ(tudo::musicBuffer.size(), size_t(size / 2 + 1));
        } else {
            EXPECT_EQ(tudo::musicOn, 0);
            EXPECT_TRUE(tudo::musicBuffer.empty());
        }
    }
    unsetenv("BLASTER");
}

// The n-th value (1-based) of a text file replaced by `value`.
std::string WithValue(std::string text, int n, const std::string& value) {
    size_t begin = 0;
    for (int k = 1; k < n; ++k) {
        begin = text.find_first_of(",\n", begin);
        if (begin == std::string::npos) return text;
        ++begin;
    }
    size_t end = text.find_first_of(",\r\n", begin);
    return text.replace(begin, end - begin, value);
}

// The map data file: a picture or song name that would lead out of its
// folder, a song length or a battle range below zero (or past what its
// number holds) is refused naming the file and the value; 0 is the map's
// "never" and is taken, and a name may be anything else a DOS name holds.
TEST(HostileMapData, NamesLeadingOutAndNegativeCountsAreRefusedNamingTheFile) {
    robustness::BuiltGame game;
    const std::string good = game.dir.Read("map/vila.dat");
    struct Case {
        int value;
        std::string text;
        std::string failure;  // "" when the map loads
    };
    const std::string outOfGif = "map\\vila.dat names the file \"";
    const Case cases[] = {
        {1, "..\\..\\outside", "value 1 of map\\vila.dat names the file \"..\\..\\outside\", not a file of gif\\"},
        {16, "/etc/passwd", "value 16 of " + outOfGif + "/etc/passwd\""},
        {17, "c:tall", "value 17 of " + outOfGif + "c:tall\""},
        {18, "sub\\set", "value 18 of " + outOfGif + "sub\\set\""},
        {19, "..", "value 19 of " + outOfGif + "..\""},
        {20, "\\\\server\\song", "value 20 of " + outOfGif + "\\\\server\\song\", not a file of midi\\"},
        {20, "so\x01ng", "value 20 of " + outOfGif},
        {3, "\"\"", "value 3 of " + outOfGif + "\""},
        {3, "a.b-c_d~e", ""},
        {18, "1", ""},
        {21, "-1", "value 21 of map\\vila.dat is -1, not 0..2147483647"},
        {21, "-2147483648", "value 21 of map\\vila.dat is -2147483648, not 0..2147483647"},
        {21, "99999999999", "value 21 of map\\vila.dat is out of range"},
        {21, "0", ""},
        {232, "-5", "value 232 of map\\vila.dat is -5, not 0..32767"},
        {232, "40000", "value 232 of map\\vila.dat is 40000, not 0..32767"},
        {232, "32767", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + " = " + c.text);
        game.dir.Write("map/vila.dat", WithValue(good, c.value, c.text));
        const std::string failure = FatalOf([] {
            menu::FieldReader in = menu::OpenFieldFile("map\\vila.dat");
            menu::ReadMapData(in);
            menu::ReadMapMonsters(in);
        });
        EXPECT_TRUE(c.failure.empty() ? failure.empty() : Holds(failure, c.failure)) << failure;
    }
}

// Picture headers no screen holds, in memory-image files: refused naming
// the file before a pixel is copied; an empty picture is a picture.
TEST(HostilePictures, APictureLargerThanItsPlaceOrItsFileIsRefusedNamingIt) {
    GameDir dir;
    struct Case {
        uint16_t widthField, height;
        size_t pixels;
        const char* failure;  // nullptr when it loads
    };
    const Case cases[] = {
        {0xFFF8, 0xFFFF, 16, "gif\\x.p1 is a picture larger than its place"},
        {8 * 16, 0xFFFF, 16, "gif\\x.p1 is a picture larger than its place"},
        {8 * 320, 201, 64, "gif\\x.p1 is a picture larger than its place"},
        {8 * 16, 16, 255, "gif\\x.p1 is shorter than the picture it holds"},
        {0, 0xFFFF, 0, nullptr},
        {8 * 16, 0, 0, nullptr},
        {8 * 16, 16, 256, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = {uint8_t(c.widthField), uint8_t(c.widthField >> 8), uint8_t(c.height),
                                      uint8_t(c.height >> 8)};
        block.resize(block.size() + c.pixels, 9);
        dir.Write("gif/x.p1", testing_support::MemoryImage(block));
        tudo::Picture place(tudo::Picture::WordsFor(320, 200));
        const std::string failure = FatalOf([&] { tudo::LoadImage("gif\\x.p1", place); });
        if (c.failure) {
            EXPECT_TRUE(Holds(failure, c.failure)) << c.widthField << " x " << c.height << ": " << failure;
        } else {
            EXPECT_EQ(failure, "") << c.widthField << " x " << c.height;
        }
    }
}

}  // namespace
