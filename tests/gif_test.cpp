/*
 * Checks tudo::ShowGif by what it leaves on the 320 by 200 screen and in the DAC. A typical test
 * builds a GifFile, writes it encoded into a GameDir, puts a known pattern on the screen and in
 * the colour table, shows the picture and compares both through ScreenIs and DacHolds. Streams
 * that need an exact sequence of codes are packed code by code into rawData. Where giflib is built
 * in, its decode of the same file serves as a second opinion on what the screen should hold.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/game_dir.h"
#include "tests/support/gif_fixtures.h"
#include "tudo/fatal.h"
#include "tudo/gif.h"
#include "tudo/video.h"

#if MORVANE_HAVE_GIFLIB
#include <gif_lib.h>
#endif

using testing_support::EncodeGif;
using testing_support::GameDir;
using testing_support::GifFile;
using testing_support::GifImage;
using testing_support::LzwEncode;
using testing_support::LzwOptions;
using testing_support::TestColours;

namespace {

constexpr int kW = 320, kH = 200;
using Screen = std::vector<uint8_t>;

// Gives 200 to 252. The period 53 does not divide 320 (six periods leave 2), so the pattern shifts
// from row to row and a background pixel moved by a row shows up.
uint8_t Background(int offset) { return uint8_t(200 + offset % 53); }

// A screen in mode 13h holding a known pattern, and a known colour table,
// so that whatever the picture leaves alone can be checked too.
void PrepareScreen() {
    tudo::SetScreenBlack();
    for (int i = 0; i < kW * kH; ++i) tudo::ScreenMemory()[i] = Background(i);
    // Each component stays within the DAC's 0..63, and the formula has to agree with PreparedDac,
    // which DacHolds takes as the starting state: entry 100 is 36, 25, 27.
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {int16_t(i % 64), int16_t(i / 4), int16_t(63 - i % 64)});
}

Screen BackgroundScreen() {
    Screen s(kW * kH);
    for (int i = 0; i < kW * kH; ++i) s[i] = Background(i);
    return s;
}

// Where an image's pixels belong on the screen: clipped at the edges.
void Place(Screen& s, int left, int top, int width, int height, const std::vector<uint8_t>& pixels) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int x = left + c, y = top + r;
            // The source index keeps the image's full width even where columns are cut, so
            // clipping does not shift a later row. Only the right and bottom edges are tested;
            // left and top must not be negative.
            if (x < kW && y < kH) s[y * kW + x] = pixels[size_t(r) * width + c];
        }
}

Screen Expected(const GifFile& file) {
    Screen s = BackgroundScreen();
    // Later images go over earlier ones, in file order. It works from image.pixels, so it does not
    // suit images whose stream was packed by hand into rawData with pixels left empty.
    for (const GifImage& image : file.images) Place(s, image.left, image.top, image.width, image.height, image.pixels);
    return s;
}

::testing::AssertionResult ScreenIs(const Screen& expected) {
    const uint8_t* screen = tudo::ScreenMemory();
    int wrong = 0;
    std::ostringstream first;
    for (int i = 0; i < kW * kH; ++i)
        if (screen[i] != expected[i] && wrong++ == 0)
            first << "first at (" << i % kW << ", " << i / kW << "): " << int(screen[i]) << " instead of "
                  << int(expected[i]);
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, " << first.str();
}

std::array<int16_t, 3> Dac(int i) {
    tudo::PaletteEntry e;
    tudo::ReadDacEntry(i, e);
    return {e.red, e.green, e.blue};
}

std::array<int16_t, 3> PreparedDac(int i) { return {int16_t(i % 64), int16_t(i / 4), int16_t(63 - i % 64)}; }

// The DAC after a picture that wrote these colour tables, one after the
// other, each over the start of the table.
::testing::AssertionResult DacHolds(const std::vector<std::vector<uint8_t>>& written) {
    // The last table long enough to reach entry i wins. After a table of 256 colours and one of
    // 64, entries 0 to 63 come from the second and 64 to 255 from the first. With no table at all
    // the prepared colour is expected.
    for (int i = 0; i < 256; ++i) {
        std::array<int16_t, 3> want = PreparedDac(i);
        for (const std::vector<uint8_t>& colours : written)
            if (size_t(3 * i) < colours.size())
                want = {int16_t(colours[3 * i] / 4), int16_t(colours[3 * i + 1] / 4), int16_t(colours[3 * i + 2] / 4)};
        if (Dac(i) != want)
            return ::testing::AssertionFailure() << "entry " << i << " is " << Dac(i)[0] << "," << Dac(i)[1] << ","
                                                 << Dac(i)[2] << " instead of " << want[0] << "," << want[1] << ","
                                                 << want[2];
    }
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> Noise(int width, int height, int colours, unsigned seed) {
    // mt19937 gives the same sequence for a seed everywhere, so a failure comes back on the next
    // run.
    std::mt19937 random(seed);
    std::vector<uint8_t> p(size_t(width) * height);
    for (uint8_t& v : p) v = uint8_t(random() % colours);
    return p;
}

// Runs and repeats, so that long strings get into the code table.
// Long runs of one colour that go on across rows, so that single codes
// stand for strings longer than a row.
std::vector<uint8_t> Runs(int width, int height, int colours) {
    std::vector<uint8_t> p(size_t(width) * height);
    // A colour lasts 997 pixels, more than three rows of 320. As 997 is prime, the places where it
    // changes drift across the columns.
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i / 997 % colours);
    return p;
}

std::vector<uint8_t> Bands(int width, int height, int colours) {
    std::vector<uint8_t> p(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p[size_t(y) * width + x] = uint8_t((x / 3 + y / 5 + (x * y) % 7) % colours);
    return p;
}

// minCodeSize has to cover the pixel values: 2 allows 0 to 3, 8 allows 0 to 255. Callers with few
// colours pass a smaller one.
GifImage Image(int left, int top, int width, int height, std::vector<uint8_t> pixels, int minCodeSize = 8) {
    GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    image.lzw.minCodeSize = minCodeSize;
    return image;
}

GifFile OneColourFile(uint8_t colour) {
    GifFile file;
    file.globalColours = TestColours(256);
    file.images = {Image(0, 0, 4, 1, std::vector<uint8_t>(4, colour))};
    return file;
}

}  // namespace

TEST(ShowGifName, AppendsGifOnlyWhenTheLastPartHasNoExtension) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, uint8_t>> files;  // host path, the colour its picture shows
        uint8_t shown;
    } cases[] = {
        {"titulo", {{"titulo.gif", 1}}, 1},
        {"gif\\lintro", {{"gif/lintro.gif", 3}}, 3},
        // The scan back stops at the "\" before it meets the folder's dot.
        {"ver.1\\pic", {{"ver.1/pic", 2}, {"ver.1/pic.gif", 4}}, 4},
        // Any extension is kept, whatever it is.
        {"pic.scr", {{"pic.scr", 5}, {"pic.scr.gif", 6}}, 5},
        {"gif\\titulo1.gif", {{"gif/titulo1.gif", 7}}, 7},
    };
    // Where a case writes two files, each has its own colour, so the pixel shows which name was
    // opened. A GameDir per case keeps one case's files from answering for another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        for (auto [path, colour] : c.files) dir.Write(path, EncodeGif(OneColourFile(colour)));
        PrepareScreen();
        tudo::ShowGif(c.name);
        EXPECT_EQ(tudo::ScreenMemory()[0], c.shown);
    }
}

TEST(ShowGifName, MissingFileIsFatal) {
    GameDir dir;
    dir.Write("other.gif", EncodeGif(OneColourFile(1)));
    EXPECT_THROW(tudo::ShowGif("gif\\nothere"), tudo::FatalError);
}

TEST(ShowGif, GlobalColoursGoToTheDacDividedByFour) {
    GameDir dir;
    GifFile file;
    // Red rises, green falls and blue is scrambled, so swapped channels or a shifted table cannot
    // pass. Entry 0 is 0, 255, 90 in the file and 0, 63, 22 in the DAC.
    for (int i = 0; i < 256; ++i) file.globalColours.insert(file.globalColours.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A)});
    file.images = {Image(0, 0, 8, 2, Bands(8, 2, 256))};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    EXPECT_EQ(Dac(0), (std::array<int16_t, 3>{0, 63, 0x5A / 4}));
    EXPECT_EQ(Dac(255), (std::array<int16_t, 3>{63, 0, (255 ^ 0x5A) / 4}));
    EXPECT_TRUE(DacHolds({file.globalColours}));
    EXPECT_TRUE(ScreenIs(Expected(file)));
}

TEST(ShowGif, WithoutAnyColourTableTheDacStaysAsItWas) {
    GameDir dir;
    GifFile file;
    file.images = {Image(10, 20, 30, 5, Bands(30, 5, 256))};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    // An empty list means no table was written, so all 256 entries must still hold the prepared
    // colours.
    EXPECT_TRUE(DacHolds({}));
    EXPECT_TRUE(ScreenIs(Expected(file)));
}

TEST(ShowGif, InterlacedRowsFollowTheFourPassesFromTheImageTop) {
    GameDir dir;
    // Row k of the stored data is all colour k + 1.
    const int height = 20;
    std::vector<uint8_t> stored;
    // Colours 1 to 20 give a row's place in the file and stay clear of the background's 200 and
    // up.
    for (int k = 0; k < height; ++k) stored.insert(stored.end(), 3, uint8_t(k + 1));
    GifImage image = Image(5, 10, 3, height, {});
    image.interlaced = true;
    // The rows are compressed in stored order as they stand, so the test does not lean on the
    // encoder's own interlacing.
    image.rawData = LzwEncode(stored, image.lzw).subBlocks;
    GifFile file;
    file.globalColours = TestColours(256);
    file.images = {image};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");

    // The passes take image rows 0, 8, 16, then 4, 12, then 2, 6, 10, 14, 18, then the odd ones;
    // the image's top adds 10. As 10 is no multiple of 8, passes counted from the screen's top
    // would land elsewhere.
    const int rows[height] = {10, 18, 26, 14, 22, 12, 16, 20, 24, 28, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29};
    for (int k = 0; k < height; ++k)
        for (int x = 5; x < 8; ++x) EXPECT_EQ(tudo::ScreenMemory()[rows[k] * kW + x], k + 1) << "stored row " << k;
    // The rows just below and just above the image, 10 + 20 and 10 - 1, keep the background.
    EXPECT_EQ(tudo::ScreenMemory()[30 * kW + 5], Background(30 * kW + 5));
    EXPECT_EQ(tudo::ScreenMemory()[9 * kW + 5], Background(9 * kW + 5));
}

TEST(ShowGif, ImagesBeyondTheScreenEdgesAreClippedWithoutWrapping) {
    GameDir dir;
    GifFile file;
    // The logical screen is larger than the 320 by 200 of the mode, so images may lie within it
    // and still leave the visible part.
    file.screenWidth = 640;
    file.screenHeight = 480;
    file.globalColours = TestColours(16);
    file.images = {
        Image(300, 5, 40, 3, Bands(40, 3, 16)),    // 20 columns beyond the right edge
        Image(10, 190, 6, 25, Bands(6, 25, 16)),   // 15 rows below the bottom
        Image(315, 196, 9, 9, Noise(9, 9, 16, 1)),  // past both
        Image(400, 40, 5, 5, Noise(5, 5, 16, 2)),  // wholly off the screen
    };
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    EXPECT_TRUE(ScreenIs(Expected(file)));
    // The cut-off columns did not land at the start of the following rows.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(tudo::ScreenMemory()[6 * kW + x], Background(6 * kW + x)) << x;
}

TEST(ShowGif, ZeroBytesAndExtensionsBetweenImagesAreSkippedAndEveryImageIsDrawn) {
    GameDir dir;
    GifFile file;
    file.globalColours = TestColours(256);
    GifImage second = Image(100, 50, 33, 17, Noise(33, 17, 64, 3), 6);
    second.localColours = TestColours(64, 1);
    second.before = {0x00, 0x00};
    // 300 bytes do not fit one sub-block, which holds 255 at most, so the skip has to follow the
    // chain of sub-blocks.
    std::vector<uint8_t> comment = testing_support::ExtensionBlock(0xFE, std::vector<uint8_t>(300, 'x'));
    second.before.insert(second.before.end(), comment.begin(), comment.end());
    second.before.push_back(0x00);
    file.images = {Image(0, 0, 50, 40, Bands(50, 40, 256)), second};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    EXPECT_TRUE(ScreenIs(Expected(file)));
    // The second image's own table went over the global one in the DAC.
    EXPECT_TRUE(DacHolds({file.globalColours, second.localColours}));
}

TEST(ShowGif, AfterAll4096CodesAreDefinedCodesStayTwelveBitsAndAddNothingUntilAClear) {
    GameDir dir;
    // Minimum code size 8: clear 256, end 257, first free 258. Single
    // pixels define one code each after the first, so 3839 of them fill
    // codes 258 to 4095. Codes grow a bit once the next free code no longer
    // fits, up to 12 bits.
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    std::vector<uint8_t> pixels;
    int width = 9, next = 258;
    for (int i = 0; i < 3839; ++i) {
        uint8_t p = uint8_t((i * 7 + i / 256) % 256);
        codes.push_back({p, width});
        pixels.push_back(p);
        // The first code after a clear has no predecessor and defines nothing. The other 3838 each
        // define one, and 258 + 3838 = 4096. Once next reaches 512 it no longer fits 9 bits and
        // the width goes to 10.
        if (i > 0) {
            ++next;
            if (next > (1 << width) - 1 && width < 12) ++width;
        }
    }
    ASSERT_EQ(next, 4096);
    ASSERT_EQ(width, 12);
    // Code 4095 is the last two single pixels, code 258 the first two.
    codes.insert(codes.end(), {{4095, 12}, {258, 12}, {7, 12}, {258, 12}});
    // Four codes, seven pixels: 4095 and 258 give two each, 7 gives itself, and 258 comes again to
    // show that the codes between have not replaced it.
    pixels.insert(pixels.end(), {pixels[3837], pixels[3838], pixels[0], pixels[1], 7, pixels[0], pixels[1]});
    // After the clear, codes are 9 bits again and 258 means something new.
    codes.insert(codes.end(), {{256, 12}, {5, 9}, {6, 9}, {258, 9}, {257, 9}});
    // 5 and 6 define 258 anew, so its pixels are now 5, 6 and no longer pixels[0], pixels[1].
    pixels.insert(pixels.end(), {5, 6, 5, 6});

    // The stream holds 3839 + 7 + 4 = 3850 pixels, 10 of them in the thirteenth row. The rest of
    // that row is never sent and keeps the background.
    GifImage image = Image(0, 0, kW, 13, {});
    image.rawData = testing_support::PackCodes(codes);
    GifFile file;
    file.globalColours = TestColours(256);
    file.images = {image};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    Screen expected = BackgroundScreen();
    std::copy(pixels.begin(), pixels.end(), expected.begin());
    EXPECT_TRUE(ScreenIs(expected));
}

TEST(ShowGif, ACodeBeyondTheNextFreeOneEndsTheWholeCall) {
    GameDir dir;
    GifFile file;
    file.globalColours = TestColours(4);
    // Minimum code size 2: clear 4, end 5. After the pixels 1, 2, 3 codes 6
    // and 7 are defined and codes take 4 bits; 9 is beyond the next free 8.
    GifImage bad = Image(0, 0, 10, 1, {}, 2);
    // Code 6 is 1, 2 and code 7 is 2, 3; the pixel and the end code behind the 9 must not be acted
    // on.
    bad.rawData = testing_support::PackCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {9, 4}, {1, 4}, {5, 4}});
    // Valid by itself and with a table of its own: if only the bad image were dropped, its row 5
    // or its colours would show up.
    GifImage after = Image(0, 5, 4, 1, {1, 1, 1, 1}, 2);
    after.localColours = TestColours(4, 2);
    file.images = {bad, after};
    dir.Write("pic.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("pic");
    Screen expected = BackgroundScreen();
    Place(expected, 0, 0, 3, 1, {1, 2, 3});
    EXPECT_TRUE(ScreenIs(expected));
    EXPECT_TRUE(DacHolds({file.globalColours}));
}

// A stream can hold millions of pixels in a few kilobytes (each code one
// longer than the last, then the longest again and again): past the image's
// last row they are all dropped, and the row count never runs away.
TEST(ShowGif, AStreamOfMillionsOfPixelsForATinyImageDrawsOnlyThatImage) {
    GameDir dir;
    GifFile file;
    file.globalColours = TestColours(4);
    // Minimum code size 2: clear 4, end 5, the first free code 6.
    std::vector<std::pair<int, int>> codes = {{4, 3}, {1, 3}};
    // Each code is sent just before the decoder has defined it, which LZW reads as the last string
    // plus its own first pixel. So 6 stands for 2 pixels, 7 for 3, and 4095 for 4091.
    for (int next = 6, size = 3; next < 4096; ++next) {
        codes.push_back({next, size});
        if (next + 1 > (1 << size) - 1 && size < 12) ++size;
    }
    // Another 200 times 4091 pixels in 300 bytes, on top of the 8370186 before.
    for (int k = 0; k < 200; ++k) codes.push_back({4095, 12});
    codes.push_back({5, 12});
    GifImage tiny = Image(7, 3, 1, 1, {}, 2);
    tiny.rawData = testing_support::PackCodes(codes);
    // Shows that the reader gets past the flood and still finds the next image at the right byte.
    GifImage after = Image(20, 30, 2, 1, {2, 3}, 2);
    file.images = {tiny, after};
    dir.Write("tall.gif", EncodeGif(file));
    PrepareScreen();
    tudo::ShowGif("tall.gif");
    Screen expected = BackgroundScreen();
    Place(expected, 7, 3, 1, 1, {1});
    Place(expected, 20, 30, 2, 1, {2, 3});
    EXPECT_TRUE(ScreenIs(expected));
}

TEST(ShowGif, AFileCutShortShowsWhatItHoldsAndNoMore) {
    GifFile file;
    file.globalColours = TestColours(16);
    GifImage second = Image(40, 3, 9, 4, Noise(9, 4, 16, 5), 4);
    second.localColours = TestColours(16, 3);
    second.lzw.subBlockSize = 7;
    file.images = {Image(2, 1, 24, 10, Noise(24, 10, 16, 4), 4), second};
    for (GifImage& image : file.images)
        for (uint8_t& p : image.pixels) p = uint8_t(p % 15 + 1);  // never the background colour 0
    std::vector<uint8_t> whole = EncodeGif(file);

    // The pixels in the order they are decoded, as screen offsets.
    std::vector<int> order;
    // Neither image is interlaced and they do not overlap, so a screen offset occurs once and the
    // order is plain row by row.
    for (const GifImage& image : file.images)
        for (int r = 0; r < image.height; ++r)
            for (int c = 0; c < image.width; ++c) order.push_back((image.top + r) * kW + image.left + c);
    Screen full(kW * kH, 0);
    for (const GifImage& image : file.images) Place(full, image.left, image.top, image.width, image.height, image.pixels);

    GameDir dir;
    size_t shownBefore = 0;
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        dir.Write("pic.gif", std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        // Black, not the usual pattern: a zero byte must mean that the pixel has not been drawn.
        tudo::SetScreenBlack();
        ASSERT_NO_THROW(tudo::ShowGif("pic"));
        const uint8_t* screen = tudo::ScreenMemory();
        // The length of the drawn beginning. Only that part is expected below, so a pixel drawn
        // after a gap, or with a wrong value, fails the comparison.
        size_t shown = 0;
        while (shown < order.size() && screen[order[shown]] != 0) ++shown;
        Screen expected(kW * kH, 0);
        for (size_t k = 0; k < shown; ++k) expected[order[k]] = full[order[k]];
        ASSERT_TRUE(ScreenIs(expected));
        ASSERT_GE(shown, shownBefore);
        shownBefore = shown;
    }
    EXPECT_EQ(shownBefore, order.size());
}

#if MORVANE_HAVE_GIFLIB

namespace {

enum class Encoder { Ours, Giflib };

// An empty list gives null, which giflib takes as no table. It makes maps only for a power of two
// of colours, which the tables used here are. The caller frees the result.
ColorMapObject* GiflibMap(const std::vector<uint8_t>& colours) {
    if (colours.empty()) return nullptr;
    std::vector<GifColorType> entries(colours.size() / 3);
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = {colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]};
    return GifMakeMapObject(int(entries.size()), entries.data());
}

void WriteWithGiflib(const std::string& path, const GifFile& file) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ColorMapObject* global = GiflibMap(file.globalColours);
    ASSERT_EQ(EGifPutScreenDesc(gif, file.screenWidth, file.screenHeight, 8, 0, global), GIF_OK);
    for (const GifImage& image : file.images) {
        ColorMapObject* local = GiflibMap(image.localColours);
        ASSERT_EQ(EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced, local),
                  GIF_OK);
        std::vector<int> rows;
        for (int r = 0; r < image.height; ++r) rows.push_back(r);
        // giflib sets the interlace flag but writes lines as they come, so the rows have to be
        // handed over in pass order.
        if (image.interlaced) rows = testing_support::InterlacedRowOrder(image.height);
        for (int r : rows) {
            std::vector<GifPixelType> line(image.pixels.begin() + size_t(r) * image.width,
                                           image.pixels.begin() + size_t(r + 1) * image.width);
            ASSERT_EQ(EGifPutLine(gif, line.data(), image.width), GIF_OK);
        }
        if (local) GifFreeMapObject(local);
    }
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    if (global) GifFreeMapObject(global);
}

std::vector<uint8_t> MapBytes(const ColorMapObject* map) {
    std::vector<uint8_t> bytes;
    if (!map) return bytes;
    for (int i = 0; i < map->ColorCount; ++i)
        bytes.insert(bytes.end(), {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return bytes;
}

// giflib's own reading of the file, put on a screen the way the game's
// screen should show it. Each image writes the last colour table read
// before it (its own, or one from earlier in the file).
struct Reference {
    Screen screen = BackgroundScreen();
    // One table per image, in file order, the form DacHolds takes.
    std::vector<std::vector<uint8_t>> written;
    std::vector<std::vector<uint8_t>> rasters;
};

Reference DecodeWithGiflib(const std::string& path) {
    Reference ref;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    if (!gif) return ref;
    // DGifSlurp reads all images at once and puts interlaced rows back in order from the top, so
    // Place can treat the rasters alike.
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    std::vector<uint8_t> colours = MapBytes(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        if (desc.ColorMap) colours = MapBytes(desc.ColorMap);
        ref.written.push_back(colours);
        std::vector<uint8_t> raster(image.RasterBits, image.RasterBits + size_t(desc.Width) * desc.Height);
        Place(ref.screen, desc.Left, desc.Top, desc.Width, desc.Height, raster);
        ref.rasters.push_back(raster);
    }
    DGifCloseFile(gif, &error);
    return ref;
}

struct ReferenceCase {
    const char* name;
    Encoder encoder;
    GifFile file;
};

GifImage Interlaced(GifImage image) {
    image.interlaced = true;
    return image;
}

GifImage WithLocal(GifImage image, std::vector<uint8_t> colours) {
    image.localColours = std::move(colours);
    return image;
}

GifImage WithLzw(GifImage image, LzwOptions lzw) {
    // The options replace the image's whole set, so its code size is carried over first; otherwise
    // the one in the passed options would win.
    lzw.minCodeSize = image.lzw.minCodeSize;
    image.lzw = lzw;
    return image;
}

// The logical screen is 640 by 480 unless given, so that images past the visible 320 by 200 still
// lie inside it.
GifFile Global(std::vector<uint8_t> colours, std::vector<GifImage> images, int screenWidth = 640, int screenHeight = 480) {
    GifFile file;
    file.globalColours = std::move(colours);
    file.images = std::move(images);
    file.screenWidth = screenWidth;
    file.screenHeight = screenHeight;
    return file;
}

std::vector<GifImage> LowInterlacedImages(int colours, int minCodeSize) {
    std::vector<GifImage> images;
    int x = 0;
    // Heights below 5 leave some passes without rows: a height of 1 has only the first, a height
    // of 2 the first and the last. Height 9 is the lowest whose opening pass has two rows.
    for (int height : {1, 2, 3, 4, 5, 7, 9, 13, 16, 17}) {
        images.push_back(Interlaced(Image(x, 150 + height % 3, 11, height, Noise(11, height, colours, height), minCodeSize)));
        x += 13;
    }
    return images;
}

std::vector<ReferenceCase> ReferenceCases() {
    LzwOptions noLeadingClear;
    noLeadingClear.leadingClear = false;
    LzwOptions tinyBlocks;
    tinyBlocks.subBlockSize = 1;
    LzwOptions neverClears;
    neverClears.fullTableCodes = -1;
    LzwOptions clearsLate;
    clearsLate.fullTableCodes = 333;
    LzwOptions oddBlocks;
    oddBlocks.subBlockSize = 254;

    std::vector<ReferenceCase> cases;
    for (Encoder encoder : {Encoder::Ours, Encoder::Giflib}) {
        cases.push_back({"full-screen noise, 256 colours", encoder,
                         Global(TestColours(256), {Image(0, 0, kW, kH, Noise(kW, kH, 256, 11))}, kW, kH)});
        cases.push_back({"full-screen bands, 256 colours, interlaced", encoder,
                         Global(TestColours(256), {Interlaced(Image(0, 0, kW, kH, Bands(kW, kH, 256)))}, kW, kH)});
        cases.push_back({"odd size, 4 colours", encoder,
                         Global(TestColours(4), {Image(101, 77, 37, 23, Bands(37, 23, 4), 2)})});
        cases.push_back({"odd size, 2 colours, interlaced", encoder,
                         Global(TestColours(2), {Interlaced(Image(3, 7, 61, 47, Noise(61, 47, 2, 12), 2))})});
        cases.push_back({"low interlaced images of every height", encoder,
                         Global(TestColours(32), LowInterlacedImages(32, 5))});
        cases.push_back({"local tables, several images", encoder,
                         Global(TestColours(256),
                                {Image(0, 0, 90, 60, Bands(90, 60, 256)),
                                 WithLocal(Image(95, 10, 71, 33, Noise(71, 33, 16, 13), 4), TestColours(16, 4)),
                                 WithLocal(Interlaced(Image(20, 100, 150, 41, Bands(150, 41, 128), 7)), TestColours(128, 5)),
                                 Image(200, 150, 17, 9, Noise(17, 9, 128, 14), 7)})});
        cases.push_back({"local table only", encoder,
                         Global({}, {WithLocal(Image(5, 5, 300, 190, Noise(300, 190, 64, 15), 6), TestColours(64, 6))})});
        cases.push_back({"images past the screen's edges", encoder,
                         Global(TestColours(16), {Image(290, 10, 77, 20, Bands(77, 20, 16), 4),
                                                  Interlaced(Image(100, 180, 60, 45, Noise(60, 45, 16, 16), 4)),
                                                  Image(310, 190, 64, 64, Bands(64, 64, 16), 4)})});
        // 13 * 90 is 1170 pixels, so the narrow image changes colour once, after 997, and a single
        // code can cover several of its rows. The one-column image is a single colour from top to
        // bottom.
        cases.push_back({"long runs across rows and past the screen's edges", encoder,
                         Global(TestColours(8), {Image(0, 0, kW, kH, Runs(kW, kH, 8), 3),
                                                 Image(250, 120, 150, 100, Runs(150, 100, 8), 3),
                                                 Interlaced(Image(7, 150, 13, 90, Runs(13, 90, 8), 3)),
                                                 Image(40, 40, 1, 30, Runs(1, 30, 8), 3)})});
    }
    // Streams of the kinds other encoders write now and then.
    cases.push_back({"minimum code size above the colours used", Encoder::Ours,
                     Global(TestColours(4), {Image(0, 0, 120, 80, Bands(120, 80, 4), 8)})});
    cases.push_back({"no clear code before the data", Encoder::Ours,
                     Global(TestColours(256), {WithLzw(Image(7, 9, 200, 100, Bands(200, 100, 256)), noLeadingClear)})});
    cases.push_back({"one-byte sub-blocks", Encoder::Ours,
                     Global(TestColours(8), {WithLzw(Image(30, 30, 45, 35, Noise(45, 35, 8, 17), 3), tinyBlocks)})});
    cases.push_back({"254-byte sub-blocks", Encoder::Ours,
                     Global(TestColours(256), {WithLzw(Image(0, 0, kW, 100, Noise(kW, 100, 256, 18)), oddBlocks)})});
    cases.push_back({"full table, never cleared", Encoder::Ours,
                     Global(TestColours(256), {WithLzw(Image(0, 0, kW, kH, Noise(kW, kH, 256, 19)), neverClears)})});
    cases.push_back({"full table, cleared late", Encoder::Ours,
                     Global(TestColours(64), {WithLzw(Image(0, 0, kW, kH, Noise(kW, kH, 64, 20), 6), clearsLate)})});
    return cases;
}

}  // namespace

TEST(ShowGifAgainstGiflib, EveryPixelAndColourMatchesGiflibsDecode) {
    for (const ReferenceCase& c : ReferenceCases()) {
        SCOPED_TRACE(std::string(c.name) + (c.encoder == Encoder::Ours ? ", our encoder" : ", giflib's encoder"));
        GameDir dir;
        std::string path = dir.path() + "/pic.gif";
        if (c.encoder == Encoder::Ours)
            dir.Write("pic.gif", EncodeGif(c.file));
        else
            WriteWithGiflib(path, c.file);
        Reference ref = DecodeWithGiflib(path);
        // The fixture itself: giflib reads back the pixels that were written.
        ASSERT_EQ(ref.rasters.size(), c.file.images.size());
        // Fails the fixture before the reader is judged: if the encoder and giflib disagree, ref
        // is no yardstick. The sizes were asserted equal first, so i is valid for both.
        for (size_t i = 0; i < ref.rasters.size(); ++i) ASSERT_TRUE(ref.rasters[i] == c.file.images[i].pixels) << i;

        PrepareScreen();
        tudo::ShowGif("pic.gif");
        EXPECT_TRUE(ScreenIs(ref.screen));
        EXPECT_TRUE(DacHolds(ref.written));
    }
}

#endif

#ifdef MORVANE_HAVE_GIFLIB
// giflib keeps a copy of the last colour map written that its close never
// frees; under the leak checker that is giflib's, not the reader's.
extern "C" const char* __lsan_default_suppressions() { return "leak:GifMakeMapObject\n"; }
#endif
