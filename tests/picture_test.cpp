#include <gtest/gtest.h>

#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/picture.h"
#include "tudo/video.h"

using testing_support::GameDir;
using testing_support::PictureImage;
using tudo::Picture;

namespace {

// A picture whose pixel at (c, r) is r * width + c + 1 (never 0), so every
// copied pixel tells where it came from.
Picture Numbered(int w, int h) {
    Picture p(Picture::WordsFor(w, h));
    p.SetSize(w, h);
    for (int i = 0; i < w * h; ++i) p.pixels()[i] = uint8_t(i % 255 + 1);
    return p;
}

Picture Blank(int w, int h) {
    Picture p(Picture::WordsFor(w, h));
    p.SetSize(w, h);
    return p;
}

uint8_t At(const Picture& p, int x, int y) { return p.pixels()[y * p.width() + x]; }

}  // namespace

TEST(MaskedCopies, ClipAtNegativePositionsWithoutWrapping) {
    Picture source = Numbered(16, 12), target = Blank(16, 12);
    tudo::MaskedPut(-4, -3, source, target);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t want = (y <= 8 && x <= 11) ? At(source, x + 4, y + 3) : 0;
            ASSERT_EQ(At(target, x, y), want) << x << "," << y;
        }
}

TEST(MaskedCopies, MirrorSilhouetteAndTransparentZero) {
    Picture source = Numbered(4, 2);
    source.pixels()[1] = 0;  // a hole
    Picture target = Blank(6, 2);
    target.pixels()[2] = 99;
    tudo::MirroredMaskedPut(1, 0, source, target);
    // Row 0 of the source is 1,0,3,4; mirrored at x = 1 it reads 4,3,_,1.
    EXPECT_EQ(At(target, 1, 0), 4);
    EXPECT_EQ(At(target, 2, 0), 3);
    EXPECT_EQ(At(target, 3, 0), 0);
    EXPECT_EQ(At(target, 4, 0), 1);

    Picture dst = Blank(6, 2);
    dst.pixels()[2] = 99;
    tudo::SilhouettePut(1, 0, 0, source, dst);
    EXPECT_EQ(At(dst, 2, 0), 99);  // under the hole: untouched
    for (int i = 0; i < 12; ++i) dst.pixels()[i] = 7;
    tudo::MirroredSilhouettePut(-2, 1, 0, source, dst);
    // Row 0 mirrored at x = -2 lands 1 at column 1 and the hole at column 0.
    EXPECT_EQ(At(dst, 1, 1), 0);
    EXPECT_EQ(At(dst, 0, 1), 7);
    EXPECT_EQ(At(dst, 2, 1), 7);
    EXPECT_EQ(At(dst, 0, 0), 7);

    Picture narrow = Numbered(1, 5), a = Blank(3, 5), b = Blank(3, 5);
    tudo::MaskedPut(1, 0, narrow, a);
    tudo::MirroredMaskedPut(1, 0, narrow, b);
    EXPECT_EQ(a.words, b.words);
}

TEST(OpaqueCopy, CopiesPixelPairsClippedAtBothEdges) {
    Picture tile = Numbered(24, 16), view = Blank(270, 20);
    tudo::OpaqueCopy(132, 0, tile, view);
    // 135 pairs in a row: only the tile's pair columns 1..3 fit.
    for (int x = 264; x < 270; ++x) EXPECT_EQ(At(view, x, 0), At(tile, x - 264, 0));
    EXPECT_EQ(At(view, 263, 0), 0);
    EXPECT_EQ(At(view, 269, 15), At(tile, 5, 15));
    EXPECT_EQ(At(view, 264, 16), 0);

    Picture corner = Blank(270, 20);
    tudo::OpaqueCopy(-2, -3, tile, corner);
    EXPECT_EQ(At(corner, 0, 0), At(tile, 4, 3));
    EXPECT_EQ(At(corner, 19, 12), At(tile, 23, 15));
    EXPECT_EQ(At(corner, 20, 0), 0);

    Picture withZero = Blank(4, 1), filled = Numbered(4, 1);
    tudo::OpaqueCopy(0, 0, withZero, filled);
    EXPECT_EQ(At(filled, 0, 0), 0);  // colour 0 is copied too
}

TEST(ScreenPictures, CaptureAndPutRoundTrip) {
    GameDir dir;
    tudo::SetScreenBlack();
    Picture p = Numbered(5, 3);
    tudo::PutPicture(10, 20, p);
    EXPECT_EQ(tudo::ScreenMemory()[20 * 320 + 10], 1);
    Picture back(Picture::WordsFor(5, 3));
    tudo::CapturePicture(10, 20, 14, 22, back);
    EXPECT_EQ(back.words, p.words);
    tudo::PutPicture(318, 198, p);  // clipped at the edge, nothing wraps
    EXPECT_EQ(tudo::ScreenMemory()[199 * 320 + 319], At(p, 1, 1));
    EXPECT_EQ(tudo::ScreenMemory()[199 * 320 + 0], 0);
}

TEST(MemoryImages, LoadImageRefusesWhatDoesNotFit) {
    GameDir dir;
    dir.Write("gif/tile.xao", PictureImage(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    dir.Write("gif/big.xao", PictureImage(8, 8, std::vector<uint8_t>(64, 3)));
    dir.Write("gif/short.xao", std::string("\xFD\0\0\0\0\x08\0abc", 10));
    dir.Write("gif/lying.xao", testing_support::MemoryImage({0x00, 0x01, 0x20, 0x00}));  // 32 x 32 in 4 bytes
    dir.Write("gif/empty.xao", testing_support::MemoryImage({}));
    dir.Write("gif/cut.xao", testing_support::MemoryImage({0x20, 0x00, 0x02, 0x00, 1, 2, 3, 4, 5}));  // 4 x 2 in 9
    Picture p(Picture::WordsFor(4, 2));
    tudo::LoadImage("GIF\\Tile.XAO", p);
    EXPECT_EQ(p.width(), 4);
    EXPECT_EQ(At(p, 3, 1), 8);
    struct Bad {
        const char* name;
        const char* says;
    } bad[] = {{"gif\\big.xao", "more than"}, {"gif\\short.xao", "shorter"}, {"gif\\missing.xao", "missing.xao"},
               {"gif\\lying.xao", "larger than its place"}, {"gif\\empty.xao", "too short"},
               {"gif\\cut.xao", "shorter than the picture"}};
    for (const Bad& b : bad) {
        Picture q(Picture::WordsFor(4, 2));
        try {
            tudo::LoadImage(b.name, q);
            ADD_FAILURE() << b.name;
        } catch (const tudo::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
}

TEST(MemoryImages, FileSizeNeverLeavesAFileBehind) {
    GameDir dir;
    dir.Write("main.exe", std::string(1000, 'x'));
    dir.Write("empty.dat", "");
    EXPECT_EQ(tudo::FileSize("MAIN.EXE"), 1000);
    EXPECT_EQ(tudo::FileSize("nothing.dat"), 0);
    EXPECT_FALSE(dir.Exists("nothing.dat"));
    EXPECT_EQ(tudo::FileSize("empty.dat"), 0);
    EXPECT_FALSE(dir.Exists("empty.dat"));
}
