// The palette file: loaded, it leaves every colour 0..63; the fades that go
// to it keep the colour table in range.
#include "tests/fuzz/fuzz_support.h"
#include "tudo/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("paleta.pal", data, size);
    // FadeIn only brightens: it starts from a black colour table.
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {0, 0, 0});
    for (int i = 0; i < 256; ++i) tudo::targetPalette.red[i] = tudo::targetPalette.green[i] = tudo::targetPalette.blue[i] = 0;
    if (fuzz::ReadsOrRefuses("LoadPalette", [] { tudo::LoadPalette("paleta.pal"); })) {
        fuzz::RequireMachineInRange("LoadPalette");
        tudo::FadeIn();
        for (int i = 0; i < 256; ++i) {
            tudo::PaletteEntry e;
            tudo::ReadDacEntry(i, e);
            fuzz::Require(e.red == tudo::targetPalette.red[i] && e.green == tudo::targetPalette.green[i] &&
                              e.blue == tudo::targetPalette.blue[i],
                          "FadeIn did not end on the loaded palette, entry " + std::to_string(i));
        }
    }
    fuzz::RequireMachineInRange("LoadPalette and FadeIn");
    return 0;
}
