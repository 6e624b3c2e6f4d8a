// The launcher's own title data as the build wrote it into the game
// directory: the title pictures and the intro background shown by the
// game's GIF decoder, the three animations played by its FLC player frame
// by frame, and the intro text read by its field reader and drawn in its
// menu font. Pictures and frames are compared with what the builder paints
// from content/title, so a fault in writing or in reading them shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/builder/makers.h"
#include "content/builder/title_art.h"
#include "menu/formats/field_reader.h"
#include "menu/text.h"
#include "tests/support/game_dir.h"
#include "tudo/flc.h"
#include "tudo/gif.h"
#include "tudo/video.h"

namespace fs = std::filesystem;
using mkgame::Bytes;
using mkgame::IndexedPicture;
using testing_support::GameDir;

namespace {

constexpr int kW = 320, kH = 200;

fs::path BuiltGame() {
    const char* game = std::getenv("MORVANE_GAME");
    return game ? fs::path(game) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}
mkgame::BuildPaths Sources() { return {fs::path(__FILE__).parent_path().parent_path() / "content", "/nonexistent"}; }

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A fresh game directory holding the built title data and fonts.
struct TitleDir {
    GameDir dir;
    TitleDir() {
        for (const char* folder : {"gif", "ani", "data"})
            fs::copy(BuiltGame() / folder, fs::path(dir.path()) / folder, fs::copy_options::recursive);
        fs::copy(BuiltGame() / "fonte2.fnt", fs::path(dir.path()) / "fonte2.fnt");
    }
};

struct Shown {
    Bytes pixels;
    std::array<int, 768> dac;  // 6-bit components
};

Shown TakeScreen() {
    Shown s{Bytes(tudo::ScreenMemory(), tudo::ScreenMemory() + kW * kH), {}};
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        s.dac[size_t(3 * i)] = e.red, s.dac[size_t(3 * i + 1)] = e.green, s.dac[size_t(3 * i + 2)] = e.blue;
    }
    return s;
}

// A screen and colours that no picture of ours holds, so that whatever a
// decoder leaves alone shows.
void Scribble() {
    tudo::SetScreenBlack();
    for (int i = 0; i < kW * kH; ++i) tudo::ScreenMemory()[i] = uint8_t(i % 7 * 37);
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {63, 1, int16_t(i % 64)});
}

::testing::AssertionResult Same(const Shown& shown, const IndexedPicture& want) {
    for (int i = 0; i < kW * kH; ++i)
        if (shown.pixels[size_t(i)] != want.pixels[size_t(i)])
            return ::testing::AssertionFailure() << "pixel (" << i % kW << ", " << i / kW << ") is "
                                                 << int(shown.pixels[size_t(i)]) << " instead of " << int(want.pixels[size_t(i)]);
    for (int i = 0; i < 768; ++i)
        if (shown.dac[size_t(i)] != want.colours[size_t(i)] / 4)
            return ::testing::AssertionFailure() << "colour " << i / 3 << " is off in component " << i % 3;
    return ::testing::AssertionSuccess();
}

// Relative luminance of a DAC colour, and the contrast of two as the web's
// accessibility rules measure it (4.5 and more reads well).
double Luminance(const Shown& s, int index) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) sum += weight[k] * std::pow(s.dac[size_t(3 * index + k)] / 63.0, 2.2);
    return sum;
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The dimmest of the text colours against the brightest pixel of the area
// the text is drawn over.
double TextContrast(const Shown& s, std::vector<int> textColours, int x1, int y1, int x2, int y2) {
    double text = 1, background = 0;
    for (int c : textColours) text = std::min(text, Luminance(s, c));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) background = std::max(background, Luminance(s, s.pixels[size_t(y * kW + x)]));
    return Contrast(text, background);
}

const char* const kPictures[] = {"titulo", "titulo1", "titulo2", "titulo3", "titulo4", "lintro"};
const char* const kAnimations[] = {"krv2", "espada", "titulo"};

uint32_t Long(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
int Word(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The chunk types of each frame of an animation file.
std::vector<std::vector<int>> ChunkTypes(const Bytes& file) {
    std::vector<std::vector<int>> frames;
    for (size_t p = 128; p + 16 <= file.size() && Long(file, p) >= 16; p += Long(file, p)) {
        frames.emplace_back();
        for (size_t q = p + 16, c = 0; c < size_t(Word(file, p + 6)); ++c, q += Long(file, q)) frames.back().push_back(Word(file, q + 4));
    }
    return frames;
}

}  // namespace

TEST(TitleData, EveryTitlePictureShowsWhatTheBuilderPaintedOverTheWholeScreen) {
    TitleDir title;
    mkgame::TitleArt art = mkgame::ReadTitleArt(Sources());
    Bytes palette = ReadBytes(BuiltGame() / "paleta.pal");
    ASSERT_EQ(palette.size(), 7u + 1536);
    for (const char* name : kPictures) {
        SCOPED_TRACE(name);
        Scribble();
        tudo::ShowGif(std::string("gif\\") + name + ".gif");
        Shown shown = TakeScreen();
        EXPECT_TRUE(Same(shown, mkgame::TitlePicture(art, mkgame::ReadTitlePicture(Sources(), name))));
        // A picture, not a flat field.
        EXPECT_GE(std::set<uint8_t>(shown.pixels.begin(), shown.pixels.end()).size(), 64u);
        // The menu, the pointer and the message window look as in the game.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 15, 31, 155})
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(shown.dac[size_t(3 * i + k)], Word(palette, 7 + 512 * k + 2 * i)) << "colour " << i;
    }
}

TEST(TitleData, TheStoryAndTheCreditsStandOutFromWhatTheyAreWrittenOver) {
    TitleDir title;
    // The story: colours 3, 2, 1 on lines from x 27 at y 3 to 72.
    tudo::ShowGif("gif\\lintro.gif");
    EXPECT_GE(TextContrast(TakeScreen(), {1, 2, 3}, 27, 3, 319, 72), 4.5);
    // The credits over the logo's last frame: the names in 50 over 52, the
    // words around them in 1 over 2, from x 40 at y 50 to 103.
    tudo::PlayFlc("ani\\krv2.flc", 0);
    Shown logo = TakeScreen();
    EXPECT_GE(TextContrast(logo, {50, 52}, 40, 50, 319, 103), 4.5);
    EXPECT_GE(TextContrast(logo, {1, 2}, 40, 50, 319, 103), 4.5);
    // The shadows are darker than the strokes they are under.
    EXPECT_LT(Luminance(logo, 54), Luminance(logo, 52));
    EXPECT_LT(Luminance(logo, 3), Luminance(logo, 2));
}

TEST(TitleData, EachAnimationPlaysFrameByFrameAsTheBuilderPaintedIt) {
    TitleDir title;
    mkgame::TitleArt art = mkgame::ReadTitleArt(Sources());
    for (const char* name : kAnimations) {
        SCOPED_TRACE(name);
        mkgame::TitleAnimation film =
            mkgame::TitleAnimationFrames(Sources(), art, mkgame::ReadTitleAnimation(Sources(), name));
        Bytes file = ReadBytes(BuiltGame() / "ani" / (std::string(name) + ".flc"));
        ASSERT_GE(file.size(), 128u);
        EXPECT_EQ(Word(file, 4), 0xAF12);
        EXPECT_EQ(Word(file, 6), int(film.frames.size()));
        EXPECT_EQ(Long(file, 16), uint32_t(film.speedMs));
        EXPECT_GE(film.frames.size() * film.speedMs, 2000u) << "a few seconds";

        std::vector<std::vector<int>> chunks = ChunkTypes(file);
        ASSERT_EQ(chunks.size(), film.frames.size() + 1);
        EXPECT_EQ(chunks[0], (std::vector<int>{4, 15}));
        for (size_t k = 1; k < chunks.size(); ++k) {
            bool moved = k < film.frames.size() && film.frames[k].pixels != film.frames[k - 1].pixels;
            EXPECT_EQ(std::count(chunks[k].begin(), chunks[k].end(), 7), moved ? 1 : 0) << "frame " << k;
            EXPECT_EQ(std::count(chunks[k].begin(), chunks[k].end(), 15), 0) << "frame " << k;
        }

        // The player shows the pictures 0 up to the header's count: a count
        // of k stops it at picture k.
        for (size_t k = 0; k < film.frames.size(); ++k) {
            Bytes cut = file;
            cut[6] = uint8_t(k), cut[7] = uint8_t(k >> 8);
            title.dir.Write("ani/cut.flc", cut);
            Scribble();
            tudo::PlayFlc("ani\\cut.flc", 0);
            ASSERT_TRUE(Same(TakeScreen(), film.frames[k])) << "frame " << k;
        }
        // Played whole, the ring frame included, it rests on its last picture.
        Scribble();
        tudo::PlayFlc(std::string("ani\\") + name + ".flc", 0);
        EXPECT_TRUE(Same(TakeScreen(), film.frames.back()));
    }
}

TEST(TitleData, TheTitleAnimationEndsOnTheTitlePicture) {
    TitleDir title;
    tudo::PlayFlc("ani\\titulo.flc", 1);
    Shown animation = TakeScreen();
    Scribble();
    tudo::ShowGif("gif\\titulo.gif");
    Shown picture = TakeScreen();
    EXPECT_TRUE(animation.pixels == picture.pixels);
    EXPECT_TRUE(animation.dac == picture.dac);
}

TEST(TitleData, TheIntroTextIsThirtyLinesThatFitTheScreenInBothLanguages) {
    TitleDir title;
    Bytes bytes = ReadBytes(BuiltGame() / "data" / "introtxt.dat");
    menu::FieldReader reader = menu::FieldsOfText("data\\introtxt.dat", std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) lines.push_back(menu::ReadTextField(reader));
    EXPECT_TRUE(menu::AtEndOfFields(reader)) << "more than 30 fields";

    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i + 1) + ": " + lines[i]);
        for (char c : lines[i]) EXPECT_TRUE(c == ' ' || menu::GlyphNumber(c) >= 0) << "'" << c << "' has no glyph";
        // Drawn 100 pixels left of where the story puts it, nothing may
        // reach past 100 pixels before the right edge.
        tudo::SetScreenBlack();
        menu::DrawText(27 - 100, 3, 1, 3, 2, 1, lines[i], "fonte2.fnt");
        int right = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < kW; ++x)
                if (tudo::ScreenMemory()[y * kW + x] != 0) right = std::max(right, x);
        EXPECT_GE(right, 0) << "the line shows nothing";
        EXPECT_LE(right, kW - 1 - 100) << "the line runs off the screen";
    }
    // Each page of each language tells something, and the two languages are
    // not one text twice.
    for (int page = 0; page < 6; ++page) {
        int written = 0;
        for (int n = 0; n < 5; ++n) written += !lines[size_t(5 * page + n)].empty();
        EXPECT_GE(written, 4) << "page " << page % 3 + 1 << (page < 3 ? " in Portuguese" : " in English");
    }
    for (int i = 0; i < 15; ++i) EXPECT_NE(lines[size_t(i)], lines[size_t(15 + i)]) << "line " << i + 1;
}

TEST(TitleData, BrokenTitleSourcesFailNamingFileAndLine) {
    struct Case {
        const char* source;       // under content/title
        const char* line;         // the start of the line to replace
        const char* replacement;  // empty: the file is removed
        void (*make)(const mkgame::BuildPaths&);
        const char* expected;     // the start of the message; the line number follows
    };
    const Case cases[] = {
        {"pictures/titulo.txt", "sky ", "sky 0 150 02030c 0a10zz", mkgame::MakeTitlePictures, "content/title/pictures/titulo.txt:"},
        {"pictures/titulo1.txt", "vignette", "sparkle 45", mkgame::MakeTitlePictures, "content/title/pictures/titulo1.txt:"},
        {"pictures/titulo.txt", "logo ", "logo MORVANEZ 160 14 2.7 fff6c0 e0a030 a05818 f0c050 fffbe0 1a0c04 ff9a30",
         mkgame::MakeTitlePictures, "content/title/pictures/titulo.txt:"},
        {"pictures/titulo4.txt", "silhouette dragon 70 86", "silhouette wyrm 70 86 2 160a08", mkgame::MakeTitlePictures,
         "content/title/pictures/titulo4.txt:"},
        {"letters.txt", "line 3 1.6,0.8 7.5,15.4", "line 3 1.6,0.8 7.5;15.4", mkgame::MakeTitlePictures, "content/title/letters.txt:"},
        {"animations/espada.txt", "reveal ", "reveal 20 blade down", mkgame::MakeTitleAnimations,
         "content/title/animations/espada.txt:"},
        {"animations/krv2.txt", "speed ", "speed 0", mkgame::MakeTitleAnimations, "content/title/animations/krv2.txt:"},
        {"introtxt.txt", "en|peace.", "en|peace. Its fields were rich and its roads were so safe,", mkgame::MakeIntroText,
         "content/title/introtxt.txt:"},
        {"introtxt.txt", "pt|velho rei", "pt|velho rei adoeceu e n~ao se levantou mais'.", mkgame::MakeIntroText,
         "content/title/introtxt.txt:"},
        {"pictures/titulo3.txt", "", "", mkgame::MakeTitlePictures, "content/title/pictures: nothing makes gif\\titulo3.gif"},
    };
    const fs::path sources = Sources().content;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.replacement);
        std::string pattern = (fs::temp_directory_path() / "mkgame-title-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        const fs::path root = pattern;
        for (const char* folder : {"palette", "title"}) {
            fs::create_directories(root / "content" / folder);
            fs::copy(sources / folder, root / "content" / folder, fs::copy_options::recursive);
        }
        fs::path source = root / "content" / "title" / c.source;
        size_t brokenLine = 0;
        if (*c.line == 0) {
            fs::remove(source);
        } else {
            std::ifstream in(source);
            std::string text, line;
            for (size_t n = 1; std::getline(in, line); ++n) {
                if (brokenLine == 0 && line.rfind(c.line, 0) == 0) brokenLine = n, line = c.replacement;
                text += line + "\n";
            }
            ASSERT_NE(brokenLine, 0u) << "the line to break is not in the source";
            std::ofstream(source) << text;
        }
        std::string message;
        try {
            c.make({root / "content", root / "game"});
        } catch (const mkgame::SourceError& error) {
            message = error.what();
        }
        fs::remove_all(root);
        std::string expected = c.expected + (brokenLine ? std::to_string(brokenLine) + ":" : "");
        EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    }
}
