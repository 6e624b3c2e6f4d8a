// The game directory the build makes from content/: every file in the form
// the programs read, the builder repeatable, and broken sources refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "tests/support/builder_run.h"
#include "menu/formats/slot_archive.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuilderRun;
using testing_support::Builder;
using testing_support::GameDirectory;
using testing_support::RunBuilder;
using testing_support::TempDir;

// __FILE__ is this source in tests/, so one parent gives that folder and the second the project
// root that holds content/.
fs::path ContentSources() { return fs::path(__FILE__).parent_path().parent_path() / "content"; }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// Little-endian 16-bit value: the bytes 00 06 give 0x0600, 1536. It reads at and at + 1 without a
// bounds check, so callers settle the size first.
int Word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// The data of a memory-image file, after checking its header against its length.
std::vector<uint8_t> MemoryImageData(const fs::path& path) {
    // A header of 7 bytes comes first: FD at 0 and the data length as a word at 5. A file of 203
    // bytes must say 196 there.
    std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_GE(bytes.size(), 7u) << path;
    // EXPECT_GE lets the function go on, so this return keeps the header reads below inside the
    // vector.
    if (bytes.size() < 7) return {};
    EXPECT_EQ(bytes[0], 0xFD) << path;
    EXPECT_EQ(size_t(Word(bytes, 5)), bytes.size() - 7) << path;
    return std::vector<uint8_t>(bytes.begin() + 7, bytes.end());
}

// Folders are entered too, with a trailing slash and no bytes, so that a missing or extra empty
// folder makes two trees differ. Keys are relative to root, which lets trees in different
// temporary folders compare equal.
std::map<std::string, std::vector<uint8_t>> AllFiles(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : "")] =
            entry.is_directory() ? std::vector<uint8_t>{} : ReadBytes(entry.path());
    return files;
}

// Brightness in DAC units, green weighted most, as the eye sees it.
int Brightness(const std::vector<uint8_t>& palette, int index) {
    // The palette is three planes of 256 words: reds from byte 0, greens from 512, blues from
    // 1024. The weights add up to 10, so the result stays within 0..63: red 20, green 30 and blue
    // 10 give (60 + 180 + 10) / 10 = 25.
    return (3 * Word(palette, 2 * index) + 6 * Word(palette, 512 + 2 * index) + Word(palette, 1024 + 2 * index)) / 10;
}

}  // namespace

TEST(GameData, PaletteHoldsAllColoursAndItsFixedRolesStandApart) {
    std::vector<uint8_t> palette = MemoryImageData(GameDirectory() / "paleta.pal");
    // 3 planes of 256 words of 2 bytes. This has to stop the test on failure, since the reads
    // below index up to the last word.
    ASSERT_EQ(palette.size(), 1536u);
    for (size_t at = 0; at < palette.size(); at += 2) EXPECT_LE(Word(palette, at), 63) << "component " << at / 2;
    EXPECT_EQ(Brightness(palette, 0), 0);
    // Text of every colour scheme is drawn on the window fill and must be
    // told apart from it at a glance; the two outlines from each other.
    for (int text : {1, 2, 3, 5, 6, 7})
        EXPECT_GE(std::abs(Brightness(palette, text) - Brightness(palette, 4)), 10) << "colour " << text;
    // Not an absolute difference: colour 3 has to be the brighter of the two, by 30 at least.
    EXPECT_GE(Brightness(palette, 3) - Brightness(palette, 155), 30);
    for (int bright : {50, 51, 52, 53}) EXPECT_GE(Brightness(palette, bright), 40) << "colour " << bright;
}

TEST(GameData, FontsHold82GlyphsOfOneSizeInColourRoles) {
    for (const char* name : {"fonte.fnt", "fonte2.fnt"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> data = MemoryImageData(GameDirectory() / name);
        ASSERT_GE(data.size(), 4u);
        // The first word is the width in pixels times 8, the second the height. These 4 bytes
        // stand in front of the glyph's width * height pixel bytes.
        int width = Word(data, 0) / 8, height = Word(data, 2);
        ASSERT_GT(width * height, 0);
        size_t glyphBytes = size_t(width * height + 4);
        // Fixes the total before the loop steps through the glyphs, so the pointer and each Word
        // stay inside data.
        ASSERT_EQ(data.size(), 82 * glyphBytes);
        for (size_t k = 0; k < 82; ++k) {
            const uint8_t* glyph = data.data() + k * glyphBytes;
            EXPECT_EQ(Word(data, k * glyphBytes), width * 8) << "glyph " << k;
            EXPECT_EQ(Word(data, k * glyphBytes + 2), height) << "glyph " << k;
            int inked = 0;
            for (size_t i = 4; i < glyphBytes; ++i) {
                EXPECT_LE(glyph[i], 3) << "glyph " << k;
                inked += glyph[i] != 0;
            }
            EXPECT_GT(inked, 0) << "glyph " << k << " is empty";
        }
    }
}

TEST(GameData, PointersAre16By12WithTheArrowTipAtTheCorner) {
    for (const char* name : {"mouse.p1", "mouse.p2", "mouse.p3", "mouse.p4"}) {
        std::vector<uint8_t> data = MemoryImageData(GameDirectory() / "gif" / name);
        ASSERT_EQ(data.size(), 4u + 16 * 12) << name;
        EXPECT_EQ(Word(data, 0), 16 * 8) << name;
        EXPECT_EQ(Word(data, 2), 12) << name;
    }
    // The menus place the arrow by its top-left pixel, which is where it points.
    std::vector<uint8_t> arrow = MemoryImageData(GameDirectory() / "gif" / "mouse.p1");
    EXPECT_NE(arrow[4], 0);
    // Pixel 15 of the first row, the far corner, is blank, so an arrow mirrored left to right
    // fails here.
    EXPECT_EQ(arrow[4 + 15], 0);
}

TEST(GameData, CataloguesHoldTheSameMessagesInBothLanguages) {
    // Indexed by language, then message, then value. Value 0 is the portrait and value 1 the first
    // line of text.
    std::vector<std::vector<std::string>> records[2];
    const char* names[2] = {"txtchump.dat", "txtchump.dt2"};
    for (int language = 0; language < 2; ++language) {
        std::vector<uint8_t> bytes = ReadBytes(GameDirectory() / "data" / names[language]);
        menu::FieldReader reader = menu::FieldsOfText(names[language], std::string(bytes.begin(), bytes.end()));
        while (!menu::AtEndOfFields(reader)) {
            std::vector<std::string> record;
            for (int value = 0; value < 4; ++value) record.push_back(menu::ReadTextField(reader));
            records[language].push_back(record);
        }
    }
    ASSERT_GE(records[0].size(), 120u);
    ASSERT_EQ(records[0].size(), records[1].size());
    for (size_t n = 0; n < records[0].size(); ++n) {
        SCOPED_TRACE("message " + std::to_string(n + 1));
        EXPECT_EQ(records[0][n][0], records[1][n][0]) << "portrait";
        // The first line starts in the frame's cell, so its first character draws nothing.
        for (const auto& record : records) EXPECT_TRUE(record[n][1].empty() || record[n][1][0] == ' ' || record[n][1][0] == '_');
        // A '_' in front marks a message that goes on in the next one, so both languages must
        // chain at the same places. An empty line gives the terminating zero for [0] and counts as
        // not chained.
        EXPECT_EQ(records[0][n][1][0] == '_', records[1][n][1][0] == '_') << "chaining";
    }
    EXPECT_NE(records[0].back()[1][0], '_');
}

TEST(GameData, FreshGameHasItsOptionsFoldersAndStartingSlot) {
    std::vector<uint8_t> options = ReadBytes(GameDirectory() / "options.dat");
    EXPECT_EQ(std::string(options.begin(), options.end()), " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    EXPECT_TRUE(fs::is_directory(GameDirectory() / "current"));
    EXPECT_TRUE(fs::is_directory(GameDirectory() / "savegame"));

    // Slot 0 unpacks to the starting state files exactly as written in content/newgame.
    std::vector<menu::SlotFile> files;
    std::string why;
    ASSERT_TRUE(menu::DecodeSlotArchive(ReadBytes(GameDirectory() / "savegame" / "0.sav"), files, why)) << why;
    std::map<std::string, std::vector<uint8_t>> expected;
    // Files whose names begin with a dot are left out of the comparison. Both sides are maps by
    // name, so the order in the archive does not matter.
    for (const auto& entry : fs::directory_iterator(ContentSources() / "newgame"))
        if (entry.path().filename().string()[0] != '.') expected[entry.path().filename().string()] = ReadBytes(entry.path());
    std::map<std::string, std::vector<uint8_t>> unpacked;
    for (const menu::SlotFile& file : files) unpacked[file.name] = file.bytes;
    // Without this, two empty maps would pass the comparison below.
    EXPECT_TRUE(unpacked.count("main.dat"));
    EXPECT_TRUE(unpacked == expected);
}

TEST(GameData, BuilderGivesTheSameBytesEveryTime) {
    TempDir first, second;
    ASSERT_EQ(RunBuilder(first.path().string()).status, 0);
    ASSERT_EQ(RunBuilder(second.path().string()).status, 0);
    auto a = AllFiles(first.path()), b = AllFiles(second.path());
    EXPECT_GE(a.size(), 10u);
    EXPECT_TRUE(a == b);
}

// Each case breaks one thing in a fresh copy of content/ and expects the builder to fail with the
// file and, where a line was changed, its number. The copy keeps cases from seeing each other's
// damage.
TEST(GameData, BrokenSourceFailsNamingFileAndLine) {
    struct Case {
        const char* source;
        const char* line;          // the start of the source line to replace
        const char* replacement;   // empty: delete the whole file
        const char* expected;
    };
    const Case cases[] = {
        {"fonts/fonte.txt", "glyph B", "glyph B\n....x...", "content/fonts/fonte.txt:"},
        {"pictures/mouse.txt", "XWX.............", "XWX..Q..........", "content/pictures/mouse.txt:"},
        {"pictures/mouse.txt", "XWX.............", "XWX............", "content/pictures/mouse.txt:"},
        {"palette/paleta.txt", "4          4  8 24", "4          4  8 64", "content/palette/paleta.txt:"},
        {"messages/txtchump.txt", "en| The chest is empty.", "en| The chest`s lid is \"open\".", "content/messages/txtchump.txt:"},
        {"options.txt", "", "", "content/options.txt: missing source file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.replacement);
        TempDir content, game;
        fs::copy(ContentSources(), content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::path source = content.path() / c.source;
        size_t brokenLine = 0;
        // An empty line start selects the case that deletes the source; brokenLine then stays 0
        // and the expected text gets no number.
        if (*c.line == 0) {
            fs::remove(source);
        } else {
            std::ifstream in(source);
            std::string text, line;
            for (size_t n = 1; std::getline(in, line); ++n) {
                if (line.rfind(c.line, 0) == 0 && brokenLine == 0) {
                    brokenLine = n + (std::string(c.replacement).find('\n') != std::string::npos ? 1 : 0);
                    line = c.replacement;
                }
                text += line + "\n";
            }
            ASSERT_NE(brokenLine, 0u) << "the line to break is not in the source";
            // The unnamed stream closes at the end of this statement, so the builder finds the
            // whole text on disk.
            std::ofstream(source) << text;
        }
        BuilderRun run = RunBuilder("--content " + content.path().string() + " " + game.path().string());
        EXPECT_NE(run.status, 0);
        std::string expected = c.expected + (brokenLine ? std::to_string(brokenLine) + ":" : "");
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    }
}

// A catalogue written in parts: each number once across the parts, the
// numbers no part writes kept as empty records, a chain only into a
// written message.
TEST(GameData, MessageCataloguePartsMerge) {
    // Returns the records themselves, four text values each, so that callers can both count them
    // and look inside.
    auto countRecords = [](const fs::path& file) {
        std::vector<uint8_t> bytes = ReadBytes(file);
        menu::FieldReader reader = menu::FieldsOfText("catalogue", std::string(bytes.begin(), bytes.end()));
        std::vector<std::array<std::string, 4>> records;
        while (!menu::AtEndOfFields(reader)) {
            records.emplace_back();
            for (std::string& value : records.back()) value = menu::ReadTextField(reader);
        }
        return records;
    };
    const size_t shipped = countRecords(GameDirectory() / "data" / "txtchump.dt2").size();
    // Three past the last shipped number leaves two unwritten: with 120 shipped, 123 is written
    // and 121 and 122 are gaps.
    const int past = int(shipped) + 3;
    struct Case {
        std::string part;
        const char* expected;  // empty: builds
    };
    const Case cases[] = {
        {"message " + std::to_string(past) + "\npt| Fim.\nen| The end.\n", ""},
        {"message 1\npt| Outra.\nen| Another.\n", "message 1 is written in content/messages/"},
        {"message " + std::to_string(past) + "\npt|_Segue\nen|_Goes on\n", "chains to a next one that is not written"},
        {"message 9000\npt| A.\nen| A.\nmessage 8000\npt| B.\nen| B.\n", "numbers rise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        TempDir content, game;
        fs::copy(ContentSources(), content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(content.path() / "messages" / "txtchump.late.txt") << c.part;
        BuilderRun run = RunBuilder("--content " + content.path().string() + " " + game.path().string());
        if (*c.expected) {
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("content/messages/txtchump.late.txt"), std::string::npos) << run.output;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.output;
        auto records = countRecords(game.path() / "data" / "txtchump.dt2");
        ASSERT_EQ(records.size(), size_t(past));
        // Message past is record past - 1; the space after the bar in the source is part of the
        // text.
        EXPECT_EQ(records[size_t(past) - 1][1], " The end.");
        // gap is a zero-based index: for 120 shipped it takes 120 and 121, the records of messages
        // 121 and 122.
        for (size_t gap = shipped; gap + 1 < size_t(past); ++gap)
            EXPECT_EQ(records[gap], (std::array<std::string, 4>{})) << "message " << gap + 1;
    }
}
