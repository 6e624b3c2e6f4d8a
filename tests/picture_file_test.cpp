// The picture and memory-image forms that the builder writes and the game
// reads: one rule for both, checked against the tests' own copy of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/picture.h"
#include "tudo/picture_file.h"

namespace {

using testing_support::GameDir;

// The step of 7 is odd, so the values repeat only after 256 pixels and neighbours always differ; a
// shifted or swapped row shows up in the comparison.
std::vector<uint8_t> Pixels(int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
    return pixels;
}

TEST(PictureFiles, WhatTheBuilderWritesLoadsAsThePictureItDescribes) {
    for (auto [w, h] : {std::pair{1, 1}, {4, 2}, {33, 7}, {320, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameDir dir;
        const std::vector<uint8_t> pixels = Pixels(w, h);
        const std::vector<uint8_t> file = tudo::MemoryImage(tudo::PictureData(w, h, pixels));
        // Comparing with the tests' own builder catches a mistake that writer and loader share,
        // which the round trip below would let through.
        EXPECT_EQ(file, testing_support::PictureImage(w, h, pixels));
        dir.Write("gif/p.xao", file);
        tudo::Picture picture(tudo::Picture::WordsFor(w, h));
        tudo::LoadImage("gif\\p.xao", picture);
        EXPECT_EQ(picture.width(), w);
        EXPECT_EQ(picture.height(), h);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), picture.pixels()));
    }
}

TEST(PictureFiles, AMemoryImageHoldsAtMostWhatItsCountCanSay) {
    // The count sits in bytes 5 and 6, low byte first, so 0xFFFF is the largest block. One byte
    // more would wrap the count to 0, and so it must throw instead.
    const std::vector<uint8_t> full = tudo::MemoryImage(std::vector<uint8_t>(0xFFFF, 9));
    ASSERT_EQ(full.size(), tudo::kMemoryImageHeaderBytes + 0xFFFF);
    EXPECT_EQ(full[5], 0xFF);
    EXPECT_EQ(full[6], 0xFF);
    EXPECT_EQ(tudo::MemoryImageBlock("full", full).size(), 0xFFFFu);
    EXPECT_THROW(tudo::MemoryImage(std::vector<uint8_t>(0x10000, 9)), tudo::FatalError);
}

TEST(PictureFiles, TheBlockIsExactlyItsCountAndADamagedHeaderIsNamed) {
    std::vector<uint8_t> file = tudo::MemoryImage({1, 2, 3});
    file.push_back(4);  // bytes beyond the count are not the block's
    EXPECT_EQ(tudo::MemoryImageBlock("x.fnt", file), (std::vector<uint8_t>{1, 2, 3}));
    // Each entry breaks one rule: the first byte must be 0xFD, the header must be whole (six bytes
    // are too few), and the block must be as long as its count. The last one claims 3 bytes and
    // brings 2.
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    } bad[] = {{"wrong mark", {0xFE, 0, 0xA0, 0, 0, 1, 0, 5}, "x.fnt is not a memory-image file"},
               {"header cut", {0xFD, 0, 0xA0, 0, 0, 1}, "x.fnt is not a memory-image file"},
               {"block cut", {0xFD, 0, 0xA0, 0, 0, 3, 0, 5, 6}, "x.fnt is shorter than its header says"}};
    for (const Bad& b : bad) {
        try {
            // The call has to throw; going on to the next line is itself the failure. The whole
            // message is compared, including the file name passed in.
            tudo::MemoryImageBlock("x.fnt", b.bytes);
            ADD_FAILURE() << b.what;
        } catch (const tudo::FatalError& e) {
            EXPECT_STREQ(e.what(), b.says) << b.what;
        }
    }
}

}  // namespace
