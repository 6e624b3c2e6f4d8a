// The desktop icon the builder makes from content/icon/morvane.txt
// (mkgame --icon): its PNG files hold the grid's pixels, the larger one
// each pixel doubled, with colour 0 see-through; a broken source stops the
// builder with the file and the line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/builder_run.h"
#include "tests/support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuilderRun;
using testing_support::IndexedImage;
using testing_support::ReadIndexedPng;
using testing_support::RunBuilder;
using testing_support::TempDir;

// Both tests read from this folder, which the build passes in as a macro: one takes the expected
// grid from it, the other the palette it copies.
const fs::path kSource = fs::path(MORVANE_SOURCE_DIR) / "content";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened therefore
    // gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it closes at the end of this statement and the whole text is
    // on disk before the builder starts.
    std::ofstream(path, std::ios::binary) << text;
}

// The source's grid as colour indexes, read the plain way: "key C N"
// lines, then the rows after the "icon W H" line.
std::vector<uint8_t> SourceGrid(int& width, int& height) {
    std::istringstream in(ReadText(kSource / "icon" / "morvane.txt"));
    std::map<char, int> key;
    std::vector<uint8_t> pixels;
    std::string line;
    // If no icon line is found both sizes stay 0 and the grid stays empty. The caller's size
    // comparison would then hold as 0 == 0, which is why it also asserts a width above 0.
    width = height = 0;
    while (std::getline(in, line)) {
        // In "key K 155" the character stands at index 4 and the number starts at index 6, giving
        // key['K'] = 155.
        if (line.rfind("key ", 0) == 0) key[line[4]] = std::stoi(line.substr(6));
        if (line.rfind("icon ", 0) != 0) continue;
        std::istringstream size(line.substr(5));
        size >> width >> height;
        // The row count is tested before getline, so no line beyond the grid is consumed. A
        // character without a key line makes at() throw, which fails the test instead of adding a
        // made-up colour.
        for (int row = 0; row < height && std::getline(in, line); ++row)
            for (char c : line) pixels.push_back(uint8_t(key.at(c)));
        break;
    }
    return pixels;
}

// The alpha values of the PNG's tRNS chunk, and whether it lies between
// PLTE and IDAT as a viewer expects it.
std::vector<uint8_t> SeeThrough(const fs::path& png, bool& inPlace) {
    const std::string b = ReadText(png);
    // A PNG chunk is a four-byte length, a four-byte type, the data and a CRC, so each position
    // found here is that of a type name, with its length just before it.
    const size_t palette = b.find("PLTE"), clear = b.find("tRNS"), pixels = b.find("IDAT");
    inPlace = palette != std::string::npos && clear != std::string::npos && pixels != std::string::npos &&
              palette < clear && clear < pixels;
    // The second condition keeps the reads at clear - 4 and after from going below the start of
    // the string.
    if (clear == std::string::npos || clear < 4) return {};
    // The length is big-endian: bytes 0 0 0 1 mean one alpha value. The casts to uint8_t matter
    // because char may be signed, and a byte from 128 up would otherwise fill the high bits with
    // ones.
    const size_t length = size_t(uint8_t(b[clear - 4])) << 24 | size_t(uint8_t(b[clear - 3])) << 16 |
                          size_t(uint8_t(b[clear - 2])) << 8 | size_t(uint8_t(b[clear - 1]));
    return std::vector<uint8_t>(b.begin() + ptrdiff_t(clear + 4), b.begin() + ptrdiff_t(clear + 4 + length));
}

TEST(InstallIcon, TheIconIsTheGridAndItsDoubleWithColourZeroSeeThrough) {
    TempDir out;
    const BuilderRun run = RunBuilder("--icon " + out.path().string());
    // A raw wait status of 0 means both a normal exit and exit code 0, so no macro is needed to
    // unpack it.
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0;
    const std::vector<uint8_t> grid = SourceGrid(width, height);
    // These are assertions because the pixel loop below indexes the grid by width and row. A
    // missing or overlong row would shift every later row.
    ASSERT_EQ(grid.size(), size_t(width) * size_t(height));
    ASSERT_GT(width, 0);

    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // The folder is named after the picture's own size: a 3 by 2 grid would be looked for in
        // 3x2/apps and 6x4/apps.
        const fs::path file = out.path() / (std::to_string(width * scale) + "x" + std::to_string(height * scale)) /
                              "apps" / "morvane.png";
        IndexedImage image;
        ASSERT_NO_THROW(image = ReadIndexedPng(file.string())) << file;  // every chunk's CRC checked
        // The loops run to the image's own size, so a larger picture would read past the end of
        // the grid.
        ASSERT_EQ(image.width, width * scale);
        ASSERT_EQ(image.height, height * scale);
        int wrong = 0;
        // Integer division maps each pixel back to its cell: at scale 2, pixel (5, 3) belongs to
        // column 2, row 1. Mismatches are counted so that a bad picture gives one failure and not
        // thousands.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                wrong += image.At(x, y) != grid[size_t(y / scale) * size_t(width) + size_t(x / scale)];
        EXPECT_EQ(wrong, 0) << "pixels unlike the grid";
        // 256 colours of three bytes each; asserted because entry 48 is read at bytes 144 to 146.
        ASSERT_EQ(image.palette.size(), 768u);
        // The game's colours in 8 bits: 0 black, 48 pure white.
        EXPECT_EQ(image.palette[0] + image.palette[1] + image.palette[2], 0);
        // The AND of the three bytes is 255 only if each of them is 255.
        EXPECT_EQ(image.palette[48 * 3] & image.palette[48 * 3 + 1] & image.palette[48 * 3 + 2], 255);
        bool inPlace = false;
        const std::vector<uint8_t> alpha = SeeThrough(file, inPlace);
        EXPECT_TRUE(inPlace) << "no tRNS chunk between PLTE and IDAT";
        // PNG treats palette entries beyond the end of tRNS as opaque, so a single 0 hides colour
        // 0 and leaves the others solid.
        EXPECT_EQ(alpha, std::vector<uint8_t>{0}) << "only colour 0 is see-through";
        // The corners are see-through, the middle is not.
        EXPECT_EQ(image.At(0, 0), 0);
        EXPECT_NE(image.At(image.width / 2, image.height / 2), 0);
    }
}

TEST(InstallIcon, ABrokenSourceStopsTheBuilderAtItsLine) {
    const std::string keys = "key . 0\nkey K 155\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // what the builder must say
    };
    const Case cases[] = {
        {"a row too short", keys + "icon 3 2\nK.K\nK.\n", "morvane.txt:5:"},
        {"a character out of the key", keys + "icon 3 2\nK.K\nKxK\n", "morvane.txt:5:"},
        {"a grid cut short", keys + "icon 3 3\nK.K\nK.K\n", "the grid ends after 2 of its 3 rows"},
        {"no icon line", keys, "morvane.txt: no \"icon WIDTH HEIGHT\""},
        {"text after the grid", keys + "icon 2 1\nKK\nKK\n", "morvane.txt:5: nothing may follow"},
        {"a size too large", keys + "icon 300 1\n", "morvane.txt:3:"},
        {"a colour out of range", "key K 256\nicon 1 1\nK\n", "morvane.txt:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case: an icon left by an earlier one would spoil the check that
        // nothing was written.
        TempDir content, out;
        // The real palette is copied in so that the icon source is the only thing wrong with this
        // content folder.
        WriteText(content.path() / "palette" / "paleta.txt", ReadText(kSource / "palette" / "paleta.txt"));
        WriteText(content.path() / "icon" / "morvane.txt", c.text);
        const BuilderRun run = RunBuilder("--content " + content.path().string() + " --icon " + out.path().string());
        // Exit code 1 stands for a broken source, 2 for wrong arguments, as the loop below
        // expects. The wait status holds the code in packed form, so it is taken out first.
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_NE(run.output.find("content/icon/morvane.txt"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_TRUE(fs::is_empty(out.path())) << "an icon was written";
    }
    // One call lacks the output folder, the other gives two.
    for (const char* arguments : {"--icon", "--icon a b"}) {
        const BuilderRun run = RunBuilder(arguments);
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << arguments;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << run.output;
    }
}

}  // namespace
