// ShowGif against giflib on the same files, PlayFlc with every frame
// changing every pixel, and memcpy of one window-sized frame.
#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/bench_common.h"
#include "benchmarks/bench_programs.h"
#include "content/builder/flc_writer.h"
#include "tests/support/gif_fixtures.h"
#include "tudo/flc.h"
#include "tudo/gif.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 5;

// What ShowGif does, done through giflib: every image at its place on a
// 320 x 200 screen, the colour table to DAC values.
uint8_t giflibScreen[64000];
uint8_t giflibDac[768];

void GiflibShow(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) Die("giflib cannot open " + path);
    if (DGifSlurp(gif) != GIF_OK) Die("giflib cannot read " + path);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (map)
            for (int c = 0; c < map->ColorCount && c < 256; ++c) {
                giflibDac[c * 3] = map->Colors[c].Red >> 2;
                giflibDac[c * 3 + 1] = map->Colors[c].Green >> 2;
                giflibDac[c * 3 + 2] = map->Colors[c].Blue >> 2;
            }
        for (int y = 0; y < d.Height; ++y) {
            int sy = d.Top + y;
            if (sy < 0 || sy >= 200) continue;
            for (int x = 0; x < d.Width; ++x) {
                int sx = d.Left + x;
                if (sx >= 0 && sx < 320) giflibScreen[sy * 320 + sx] = image.RasterBits[y * d.Width + x];
            }
        }
    }
    DGifCloseFile(gif, &error);
}

// Microseconds per call of `f`, the median of kRuns batches of at least 40 ms.
template <typename F>
double PerCallUs(F f) {
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
        int calls = 0;
        int64_t t0 = NowNs(), t1;
        do {
            f();
            ++calls;
            t1 = NowNs();
        } while (t1 - t0 < 40000000);
        runs.push_back(double(t1 - t0) / 1e3 / calls);
    }
    return Median(runs);
}

// Flat art: a few large rectangles of one colour each, the kind of picture
// long runs of one index make.
void WriteFlatArt(const std::string& path) {
    testing_support::GifFile file;
    file.globalColours = testing_support::TestColours(256);
    testing_support::GifImage image;
    image.width = 320;
    image.height = 200;
    image.pixels.assign(64000, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            image.pixels[size_t(y * 320 + x)] = uint8_t(y < 60 ? 17 : y < 150 ? (x < 160 ? 40 : 41) : 90 + (x / 80));
    file.images.push_back(image);
    std::vector<uint8_t> bytes = testing_support::EncodeGif(file);
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

void GifRatios() {
    WriteFlatArt("gif/benchflt.gif");
    struct Kind {
        const char* name;
        std::vector<std::string> files;
    };
    std::vector<Kind> kinds = {{"title", {}}, {"scene", {}}, {"flat", {"benchflt.gif"}}};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("gif", ec)) {
        std::string name = e.path().filename().string();
        if (e.path().extension() != ".gif" || name == "benchflt.gif") continue;
        (name.rfind("titulo", 0) == 0 ? kinds[0] : kinds[1]).files.push_back(name);
    }
    for (const Kind& k : kinds) {
        if (k.files.empty()) continue;
        double ours = 0, theirs = 0;
        for (const std::string& f : k.files) {
            ours += PerCallUs([&] { tudo::ShowGif("gif\\" + f); });
            theirs += PerCallUs([&] { GiflibShow("gif/" + f); });
        }
        std::printf("gif %s %zu %.1f %.1f\n", k.name, k.files.size(), ours / double(k.files.size()),
                    theirs / double(k.files.size()));
    }
}

// Every frame a new field of noise, so every line of every frame changes.
void FlcFramesPerSecond() {
    constexpr int kFrames = 120;
    std::mt19937 random(1);
    std::vector<mkgame::IndexedPicture> frames(kFrames);
    for (auto& f : frames) {
        for (auto& p : f.pixels) p = uint8_t(random());
        for (int c = 0; c < 768; ++c) f.colours[size_t(c)] = uint8_t(c);
    }
    mkgame::Bytes flc = mkgame::EncodeFlc(frames, 1);
    WriteText("ani/benchfl.flc", std::string(flc.begin(), flc.end()));
    // Each run plays the file again and again for at least 300 ms.
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
        int plays = 0;
        int64_t t0 = NowNs(), t1;
        do {
            tudo::PlayFlc("ani\\benchfl.flc", 0);
            ++plays;
            t1 = NowNs();
        } while (t1 - t0 < 300000000);
        runs.push_back(double(kFrames) * plays / (double(t1 - t0) / 1e9));
    }
    std::printf("flc %.0f\n", Median(runs));
}

void FrameCopy() {
    std::vector<uint32_t> from(960 * 720, 1), to(960 * 720);
    double us = PerCallUs([&] {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        from[to[7] % 100] += 1;  // keeps the copy from being left out
    });
    std::printf("memcpy %.1f\n", us);
}

int Pictures(int, char**) {
    tudo::SetMode13h();
    GifRatios();
    FlcFramesPerSecond();
    FrameCopy();
    return 0;
}

}  // namespace

int PicturesMain(int argc, char** argv) { return tudo::RunGameProgram("bench", argc, argv, Pictures); }

}  // namespace bench
