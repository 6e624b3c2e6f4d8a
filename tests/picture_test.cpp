/*
 * Checks the picture copies, the screen capture and the image loader. Small hand-worked cases come
 * first, with numbered pixels that show where each one came from. Then the same copies run against
 * ReferenceCopy, a slow loop that tests each pixel on its own, at chosen edge positions and at
 * seeded random ones. ExpectSameAsReference joins the two: it gives both sides the same starting
 * target and compares the results whole, so a stray write outside the clipped area fails as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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
    // The numbers start again at 1 after 255 pixels, so a value is unique only in pictures up to
    // that size, such as 16 x 12 = 192.
    Picture p(Picture::WordsFor(w, h));
    p.SetSize(w, h);
    for (int i = 0; i < w * h; ++i) p.pixels()[i] = uint8_t(i % 255 + 1);
    return p;
}

// Nothing is cleared here: the tests count on a new Picture holding 0 in its pixels.
Picture Blank(int w, int h) {
    Picture p(Picture::WordsFor(w, h));
    p.SetSize(w, h);
    return p;
}

// Rows follow each other without padding, and x and y are not checked, so they must lie inside the
// picture.
uint8_t At(const Picture& p, int x, int y) { return p.pixels()[y * p.width() + x]; }

}  // namespace

TEST(MaskedCopies, ClipAtNegativePositionsWithoutWrapping) {
    Picture source = Numbered(16, 12), target = Blank(16, 12);
    // The first 4 columns and 3 rows fall off, so source pixel (4, 3) lands at (0, 0). That leaves
    // 12 columns and 9 rows, and the rest of the target must stay 0.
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
    // Unmirrored, the hole at source column 1 lands on column 2, where the 99 is. The silhouette
    // colour is 0 here: zero is transparent in the source but is still painted as a colour, which
    // the fill of 7 below makes visible.
    tudo::SilhouettePut(1, 0, 0, source, dst);
    EXPECT_EQ(At(dst, 2, 0), 99);  // under the hole: untouched
    for (int i = 0; i < 12; ++i) dst.pixels()[i] = 7;
    // Source columns 2 and 3 land at -1 and -2 and are clipped. With y = 1, source row 1 falls
    // below the two-row target, so row 0 of the target keeps its 7.
    tudo::MirroredSilhouettePut(-2, 1, 0, source, dst);
    // Row 0 mirrored at x = -2 lands 1 at column 1 and the hole at column 0.
    EXPECT_EQ(At(dst, 1, 1), 0);
    EXPECT_EQ(At(dst, 0, 1), 7);
    EXPECT_EQ(At(dst, 2, 1), 7);
    EXPECT_EQ(At(dst, 0, 0), 7);

    // A picture one pixel wide is its own mirror image, so both copies must agree exactly.
    Picture narrow = Numbered(1, 5), a = Blank(3, 5), b = Blank(3, 5);
    tudo::MaskedPut(1, 0, narrow, a);
    tudo::MirroredMaskedPut(1, 0, narrow, b);
    EXPECT_EQ(a.words, b.words);
}

TEST(OpaqueCopy, CopiesPixelPairsClippedAtBothEdges) {
    Picture tile = Numbered(24, 16), view = Blank(270, 20);
    // The x of OpaqueCopy counts pairs: 132 means column 264, which leaves 6 of the 270 columns.
    tudo::OpaqueCopy(132, 0, tile, view);
    // 135 pairs in a row: only the tile's pair columns 1..3 fit.
    for (int x = 264; x < 270; ++x) EXPECT_EQ(At(view, x, 0), At(tile, x - 264, 0));
    EXPECT_EQ(At(view, 263, 0), 0);
    EXPECT_EQ(At(view, 269, 15), At(tile, 5, 15));
    EXPECT_EQ(At(view, 264, 16), 0);

    Picture corner = Blank(270, 20);
    // Two pairs are 4 columns, so the tile's last pixel (23, 15) lands at (19, 12) and column 20
    // stays blank.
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
    // Both corners are inclusive: 10 to 14 is 5 columns and 20 to 22 is 3 rows, just the size
    // reserved for the picture.
    tudo::CapturePicture(10, 20, 14, 22, back);
    EXPECT_EQ(back.words, p.words);
    // Only 2 columns and 2 rows fit, so p's pixel (1, 1) ends in the last screen corner. A wrapped
    // row 198 would run on into column 0 of row 199, which must stay black.
    tudo::PutPicture(318, 198, p);  // clipped at the edge, nothing wraps
    EXPECT_EQ(tudo::ScreenMemory()[199 * 320 + 319], At(p, 1, 1));
    EXPECT_EQ(tudo::ScreenMemory()[199 * 320 + 0], 0);
}

TEST(MemoryImages, LoadImageRefusesWhatDoesNotFit) {
    GameDir dir;
    dir.Write("gif/tile.xao", PictureImage(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    dir.Write("gif/big.xao", PictureImage(8, 8, std::vector<uint8_t>(64, 3)));
    // The length is given because the text contains zero bytes. The count says 8, but only 3 bytes
    // follow the header.
    dir.Write("gif/short.xao", std::string("\xFD\0\0\0\0\x08\0abc", 10));
    // The block opens with width times eight and then height, each low byte first: 0x0100 = 256 is
    // 32 pixels, and 0x20 is 32 rows.
    dir.Write("gif/lying.xao", testing_support::MemoryImage({0x00, 0x01, 0x20, 0x00}));  // 32 x 32 in 4 bytes
    dir.Write("gif/empty.xao", testing_support::MemoryImage({}));
    dir.Write("gif/cut.xao", testing_support::MemoryImage({0x20, 0x00, 0x02, 0x00, 1, 2, 3, 4, 5}));  // 4 x 2 in 9
    Picture p(Picture::WordsFor(4, 2));
    // The name differs from the written file in case and in its separator, and must still find it.
    tudo::LoadImage("GIF\\Tile.XAO", p);
    EXPECT_EQ(p.width(), 4);
    EXPECT_EQ(At(p, 3, 1), 8);
    struct Bad {
        const char* name;
        const char* says;
    } bad[] = {{"gif\\big.xao", "more than"}, {"gif\\short.xao", "shorter"}, {"gif\\missing.xao", "missing.xao"},
               {"gif\\lying.xao", "larger than its place"}, {"gif\\empty.xao", "too short"},
               {"gif\\cut.xao", "shorter than the picture"}};
    // Each file gets a fresh picture with room for 4 x 2, so one refused load cannot affect the
    // next.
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
    // A size of 0 stands for a missing file and for an empty one, and asking about an empty file
    // removes it. A caller must not ask about an empty file it wants to keep.
    EXPECT_EQ(tudo::FileSize("empty.dat"), 0);
    EXPECT_FALSE(dir.Exists("empty.dat"));
}

namespace {

// The copies as the plain per-pixel loops they must match: every pixel of
// the source is tested against the target's edges on its own.
enum class Copy { Put, Masked, Mirrored, Silhouette, MirroredSilhouette, Opaque };

void ReferenceCopy(Copy kind, int x, int y, const Picture& source, Picture& target) {
    const int sw = source.width(), sh = source.height(), tw = target.width(), th = target.height();
    for (int r = 0; r < sh; ++r)
        for (int c = 0; c < sw; ++c) {
            const uint8_t pixel = source.pixels()[r * sw + c];
            int column = x + c;
            if (kind == Copy::Opaque) {
                // Pair columns: x counts pairs, and a last odd column of
                // either picture is never written.
                column = 2 * x + c;
                // Dividing and multiplying by 2 drops an odd last column: a source 25 wide copies
                // columns 0 to 23 and 24 is skipped.
                if (c >= sw / 2 * 2 || column < 0 || column >= tw / 2 * 2) continue;
            }
            // Source column 0 goes to the right end, x + sw - 1, and the last one to x.
            if (kind == Copy::Mirrored || kind == Copy::MirroredSilhouette) column = x + sw - 1 - c;
            const int row = y + r;
            // Must come before the target pixel is addressed: column -1 would otherwise write to
            // the end of the row above.
            if (column < 0 || column >= tw || row < 0 || row >= th) continue;
            uint8_t& out = target.pixels()[row * tw + column];
            switch (kind) {
                case Copy::Put:
                case Copy::Opaque: out = pixel; break;
                case Copy::Masked:
                case Copy::Mirrored: if (pixel) out = pixel; break;
                case Copy::Silhouette:
                // The 5 must equal the colour that RowCopy passes to the silhouette copies.
                case Copy::MirroredSilhouette: if (pixel) out = 5; break;
            }
        }
}

void RowCopy(Copy kind, int x, int y, const Picture& source, Picture& target) {
    const int16_t x16 = int16_t(x), y16 = int16_t(y);
    switch (kind) {
        case Copy::Put: tudo::PutPicture(x16, y16, source); break;
        case Copy::Masked: tudo::MaskedPut(x16, y16, source, target); break;
        case Copy::Mirrored: tudo::MirroredMaskedPut(x16, y16, source, target); break;
        case Copy::Silhouette: tudo::SilhouettePut(x16, y16, 5, source, target); break;
        case Copy::MirroredSilhouette: tudo::MirroredSilhouettePut(x16, y16, 5, source, target); break;
        case Copy::Opaque: tudo::OpaqueCopy(x16, y16, source, target); break;
    }
}

// Noise with about one pixel in four the transparent colour 0.
Picture Noisy(int w, int h, std::mt19937& random) {
    Picture p = Blank(w, h);
    for (int i = 0; i < w * h; ++i) p.pixels()[i] = random() % 4 == 0 ? 0 : uint8_t(random() % 255 + 1);
    return p;
}

// Compares one copy with the reference; the screen stands in as the
// target of PutPicture.
void ExpectSameAsReference(Copy kind, int x, int y, const Picture& source, const Picture& before) {
    // Both start as the same noise rather than blank, so pixels that should have been left alone
    // are checked too.
    Picture want = before, got = before;
    if (kind == Copy::Put) {
        uint8_t* screen = tudo::ScreenMemory();
        // The screen is 320 x 200 = 64000 bytes, so for Put the starting picture must have just
        // that size. Loading it first gives PutPicture the same background as the reference.
        std::copy(before.pixels(), before.pixels() + 64000, screen);
        tudo::PutPicture(int16_t(x), int16_t(y), source);
        std::copy(screen, screen + 64000, got.pixels());
    } else {
        RowCopy(kind, x, y, source, got);
    }
    ReferenceCopy(kind, x, y, source, want);
    // A failed ASSERT leaves only this helper, so the caller's loop goes on with its next copy.
    ASSERT_TRUE(got.words == want.words) << "copy " << int(kind) << " of " << source.width() << " x "
                                         << source.height() << " at " << x << "," << y << " onto "
                                         << before.width() << " x " << before.height();
}

}  // namespace

TEST(PictureCopies, EveryCopyMatchesThePerPixelLoopsAtEveryEdge) {
    GameDir dir;
    tudo::SetScreenBlack();
    std::mt19937 random(16);
    const Copy kinds[] = {Copy::Put,        Copy::Masked,           Copy::Mirrored,
                          Copy::Silhouette, Copy::MirroredSilhouette, Copy::Opaque};
    Picture screen = Noisy(320, 200, random);
    // A picture hanging over each edge and each corner, one wholly off each
    // edge, one just touching it, one larger than the whole target, and ones
    // as wide as the screen.
    struct Place {
        int w, h, x, y;
    } places[] = {{24, 16, -5, 40},    {24, 16, 300, 40},  {24, 16, 100, -7},   {24, 16, 100, 190},
                  {24, 16, -9, -9},    {24, 16, 310, 195}, {24, 16, -24, 0},    {24, 16, 320, 0},
                  {24, 16, 0, -16},    {24, 16, 0, 200},   {24, 16, 296, 184},  {24, 16, -23, -15},
                  {330, 210, -4, -3},  {1, 1, 319, 199},   {25, 3, 295, 0},     {7, 5, 0, 0},
                  {320, 50, 0, 170},   {320, 30, 0, -10},  {320, 200, 0, 0},    {320, 8, 1, 4}};
    for (Copy kind : kinds)
        for (const Place& p : places) {
            // Opaque copies count x in pairs of pixels.
            const int x = kind == Copy::Opaque ? p.x / 2 : p.x;
            ExpectSameAsReference(kind, x, p.y, Noisy(p.w, p.h, random), screen);
        }
}

TEST(PictureCopies, EveryCopyMatchesThePerPixelLoopsOverRandomRectangles) {
    GameDir dir;
    tudo::SetScreenBlack();
    std::mt19937 random(1616);
    const Copy kinds[] = {Copy::Put,        Copy::Masked,           Copy::Mirrored,
                          Copy::Silhouette, Copy::MirroredSilhouette, Copy::Opaque};
    for (int trial = 0; trial < 400; ++trial) {
        const Copy kind = kinds[trial % 6];
        // Targets of odd and even widths (the screen itself for PutPicture),
        // sources from one pixel to larger than the target, placed anywhere
        // from wholly off one side to wholly off the other.
        const int tw = kind == Copy::Put ? 320 : int(random() % 60) + 1;
        const int th = kind == Copy::Put ? 200 : int(random() % 40) + 1;
        const int sw = int(random() % (tw + 20)) + 1, sh = int(random() % (th + 10)) + 1;
        // The cast to int comes before the subtraction because random() is unsigned and the result
        // must be able to go negative. With tw = 60 and sw = 10, x runs from -11 to 69.
        int x = int(random() % (tw + 2 * sw + 1)) - sw - 1;
        const int y = int(random() % (th + 2 * sh + 1)) - sh - 1;
        if (kind == Copy::Opaque) x = x / 2;
        Picture before = Noisy(tw, th, random);
        ExpectSameAsReference(kind, x, y, Noisy(sw, sh, random), before);
    }
}

TEST(PictureCopies, CaptureReadsColourZeroOffTheScreenOverRandomRectangles) {
    GameDir dir;
    tudo::SetScreenBlack();
    std::mt19937 random(61);
    // No screen pixel is 0, so a 0 in a captured picture can only stand for a place off the
    // screen.
    for (int i = 0; i < 64000; ++i) tudo::ScreenMemory()[i] = uint8_t(random() % 255 + 1);
    for (int trial = 0; trial < 200; ++trial) {
        // Sizes go past the screen's 320 x 200, so some captures can hang over opposite edges at
        // once.
        const int w = int(random() % 340) + 1, h = int(random() % 220) + 1;
        const int x1 = int(random() % (320 + 2 * w)) - w - 10, y1 = int(random() % (200 + 2 * h)) - h - 10;
        Picture got(Picture::WordsFor(w, h));
        tudo::CapturePicture(int16_t(x1), int16_t(y1), int16_t(x1 + w - 1), int16_t(y1 + h - 1), got);
        // Starts as zeros, and the loop fills in only the pixels whose screen position exists.
        Picture want = Blank(w, h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const int sx = x1 + c, sy = y1 + r;
                if (sx >= 0 && sx < 320 && sy >= 0 && sy < 200)
                    want.pixels()[r * w + c] = tudo::ScreenMemory()[sy * 320 + sx];
            }
        ASSERT_TRUE(got.words == want.words) << w << " x " << h << " at " << x1 << "," << y1;
    }
}
