// The fonts: a font file either holds the 82 glyphs or is refused, and text
// drawn with it anywhere writes only the screen.
#include "menu/text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* kEveryGlyph = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?'^~-()$/+\"% ,c";
constexpr int16_t kPlaces[][2] = {{0, 0}, {-9, -9}, {310, 195}, {100, -30}, {-32000, 100}, {32000, 32000}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("fonte.fnt", data, size);
    // The menu font first, so the message font is loaded afresh from the
    // input each run.
    menu::DrawText(0, 0, 1, 3, 2, 1, "A", menu::kMenuFont);
    fuzz::ReadsOrRefuses("DrawText", [&] {
        for (const auto& at : kPlaces)
            for (int16_t spacing : {int16_t(-3), int16_t(0), int16_t(2)})
                menu::DrawText(at[0], at[1], spacing, 3, 2, 1, kEveryGlyph, menu::kMessageFont);
    });
    fuzz::RequireMachineInRange("drawing text with a font");
    return 0;
}
