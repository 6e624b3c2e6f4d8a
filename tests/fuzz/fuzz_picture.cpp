// Pictures (tiles, sprites, portraits, backgrounds): a loaded picture fits
// its array and the bytes it came with, and putting it anywhere, on the
// screen or into another picture, writes only inside the target.
#include "tests/fuzz/fuzz_support.h"
#include "tudo/picture.h"

namespace {

// Places that hang over every edge of a 320 x 200 target, and one far off.
constexpr int16_t kPlaces[][2] = {{0, 0}, {-7, -5}, {300, 190}, {160, -100}, {-200, 150}, {319, 199}, {-32000, 32000}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("gif/fuzz.p1", data, size);
    // A sprite's array and a full screen's, as the programs size them.
    for (size_t words : {size_t(700), size_t(32002)}) {
        tudo::Picture picture(words);
        if (!fuzz::ReadsOrRefuses("LoadImage", [&] { tudo::LoadImage("gif\\fuzz.p1", picture); })) continue;
        fuzz::Require(picture.words.size() == words, "loading a picture resized its array");
        const size_t bytes = size_t(picture.width()) * picture.height() + 4;
        fuzz::Require(bytes <= words * 2 && bytes + 7 <= size,
                      "a picture larger than its array or its file was loaded");
        tudo::Picture canvas(tudo::Picture::WordsFor(320, 200));
        canvas.SetSize(320, 200);
        for (const auto& at : kPlaces) {
            tudo::PutPicture(at[0], at[1], picture);
            tudo::MaskedPut(at[0], at[1], picture, canvas);
            tudo::MirroredMaskedPut(at[0], at[1], picture, canvas);
            tudo::SilhouettePut(at[0], at[1], 15, picture, canvas);
            tudo::MirroredSilhouettePut(at[0], at[1], 15, picture, canvas);
            tudo::OpaqueCopy(int16_t(at[0] / 2), at[1], picture, canvas);
        }
        fuzz::Require(canvas.width() == 320 && canvas.height() == 200, "a put wrote over its target's header");
        fuzz::RequireMachineInRange("putting a picture");
    }
    return 0;
}
