// The launcher's animations ani\krv2.flc, ani\espada.flc and ani\titulo.flc
// from content/title/animations: a scene painted as the pictures are, and
// steps that show it appearing. The colours are fitted to the last frame,
// so that an animation ends exactly on its finished picture.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "content/builder/colour_table.h"
#include "content/builder/flc_writer.h"
#include "content/builder/makers.h"
#include "content/builder/title_art.h"
#include "content/builder/title_scene.h"

namespace mkgame {
namespace {

const std::vector<std::string> kSettings = {"speed", "scene"};
// A new step needs its word here and a branch in TitleAnimationFrames; without the branch it would
// run as a hold.
const std::vector<std::string> kSteps = {"fade", "reveal", "letters", "shine", "glint", "flash", "hold"};

// Everything that changes from one frame to the next.
struct Moment {
    std::vector<std::string> layers;  // the layers shown
    LogoState logo;
    double brightness = 1;  // the colours' share of their full light
    double flash = 0;       // how far the colours have gone to white
};

// One painter and one colour table serve the whole film; Shoot appends to frames, so the order of
// calls is the order of the pictures.
struct Film {
    ScenePainter painter;
    ColourTable table;
    double dither;
    std::vector<IndexedPicture> frames;
};

// Light and flash change only the frame's own colours, after the pixels have been mapped, so
// film.table stays as fitted. At brightness 0.5 without flash a value of 200 goes to DacExact as
// 100; at flash 1 every value is 255, whatever the brightness.
void Shoot(Film& film, const RgbCanvas& painting, const Moment& m) {
    IndexedPicture frame = MapColours(painting, film.table, film.dither);
    for (uint8_t& v : frame.colours) v = DacExact(v * m.brightness * (1 - m.flash) + 255 * m.flash);
    film.frames.push_back(std::move(frame));
}

// Passes on only the layers and the logo. Brightness and flash are left to Shoot, so a step that
// changes nothing else can reuse one painting.
RgbCanvas Paint(Film& film, const Moment& m) { return PaintScene(film.painter, SceneState{m.layers, m.logo}); }

// A star of light: a bright core and four long rays.
void Glint(RgbCanvas& c, double x0, double y0, double strength) {
    // The box reaches 14 pixels each way because the rays fade to nothing there; the core ends
    // after 5.
    for (int y = int(y0) - 14; y <= int(y0) + 14; ++y)
        for (int x = int(x0) - 14; x <= int(x0) + 14; ++x) {
            double dx = std::abs(x + 0.5 - x0), dy = std::abs(y + 0.5 - y0);
            double core = std::max(0.0, 1 - std::hypot(dx, dy) / 5);
            double rays = std::max(0.0, 1 - dx / 14) * std::max(0.0, 1 - dy / 1.2) +
                          std::max(0.0, 1 - dy / 14) * std::max(0.0, 1 - dx / 1.2);
            c.Add(x, y, Rgb{255, 255, 235}, strength * (core * core + 0.9 * rays));
        }
}

// reveal N LAYER down|right: the layer appears over what is shown, its
// leading edge glowing.
void Reveal(Film& film, Moment& m, const SourceFile& f, size_t at, const Words& w, int frames) {
    if (w.size() != 4 || (w[3] != "down" && w[3] != "right")) Fail(f, at, "expected \"reveal FRAMES LAYER down|right\"");
    // The layer is found by comparing two paintings, with and without it, so only pixels it really
    // changes count as its own.
    RgbCanvas before = Paint(film, m);
    Moment afterMoment = m;
    afterMoment.layers.push_back(w[2]);
    RgbCanvas after = Paint(film, afterMoment);
    const bool down = w[3] == "down";
    // The starting values lie outside the screen, so the first differing pixel replaces both; high
    // still at -1 means that none differed.
    int low = 1000, high = -1;  // the rows (or columns) where the layer shows
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            Rgb a = before.At(x, y), b = after.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) low = std::min(low, down ? y : x), high = std::max(high, down ? y : x);
        }
    if (high < 0) Fail(f, at, "the layer " + w[2] + " shows nothing");
    for (int k = 1; k <= frames; ++k) {
        // The edge runs 8 pixels past the layer, more than the 6 of the glow, so the last frame
        // has no glow left. With low 40, high 99 and 10 frames it moves 6.7 a frame, from 46.7 to
        // 107.
        double edge = low + (high + 8 - low) * double(k) / frames;
        RgbCanvas c = before;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                double d = edge - (down ? y : x);
                if (d <= 0) continue;
                Rgb b = after.At(x, y), a = before.At(x, y);
                bool layer = a.r != b.r || a.g != b.g || a.b != b.b;
                // The glow is strongest at the edge and gone 6 pixels behind it: at d = 3 the mix
                // is 0.7 * 0.5 = 0.35. Pixels the layer leaves alone never glow.
                c.Set(x, y, layer && d < 6 ? Mix(b, Rgb{255, 250, 230}, 0.7 * (1 - d / 6)) : b);
            }
        Shoot(film, c, m);
    }
    // The layer stays in the moment, so the steps that follow paint it too.
    m = afterMoment;
}

// Counts the characters of the first logo command's first word; 0 means there is no such command,
// which a letters step reports as an error.
int LetterCount(const TitleSource& scene) {
    for (const TitleCommand& command : scene.commands) {
        Words w = SplitWords(StripComment(scene.file.lines[command.at]));
        if (w[0] == "logo" && w.size() > 1) return int(w[1].size());
    }
    return 0;
}

}  // namespace

TitleSource ReadTitleAnimation(const BuildPaths& paths, const std::string& name) {
    TitleSource s = ReadTitleSource(paths, "title/animations/" + name + ".txt", kSettings, kSteps);
    // Nine characters are the least that fit: four for the folder, one for the name, four for the
    // ending.
    if (s.output.compare(0, 4, "ani\\") != 0 || s.output.size() < 9 || s.output.substr(s.output.size() - 4) != ".flc")
        Fail(s.file, s.outputAt, "a title animation is a file ani\\NAME.flc");
    if (s.steps.empty()) Fail(s.file, "an animation needs at least one step");
    if (s.settings.count("scene") && (!s.commands.empty() || !s.kept.empty() || !s.ownColours.empty()))
        Fail(s.file, s.settings.at("scene"), "an animation of a picture's scene paints nothing of its own");
    return s;
}

TitleAnimation TitleAnimationFrames(const BuildPaths& paths, const TitleArt& art, const TitleSource& animation) {
    // The scene: the animation's own commands, or a title picture's.
    TitleSource picture;
    // The painter is given this pointer, so picture is declared outside the if below and lives as
    // long as the film.
    const TitleSource* scene = &animation;
    if (animation.settings.count("scene")) {
        std::vector<std::string> w = SettingWords(animation, "scene");
        if (w.size() != 2) Fail(animation.file, animation.settings.at("scene"), "expected \"scene PICTURE\"");
        picture = ReadTitlePicture(paths, w[1]);
        scene = &picture;
    }
    Film film{ScenePainter{scene, &art.letters, {}, {}}, FixedColours(*scene, art.game), scene->dither, {}};
    // The finished scene is painted before any step runs, because the table must be fitted before
    // the first Shoot maps a frame with it.
    RgbCanvas finished = PaintScene(film.painter, SceneState{});
    FitColours(film.table, {&finished});

    // What the steps bring in is hidden at the start.
    Moment m;
    // This first pass only looks for what must start hidden. It passes over malformed steps, since
    // the main loop below checks them and can name the line.
    std::set<std::string> revealed;
    bool lettersAppear = false, fades = false;
    for (size_t at : animation.steps) {
        Words w = SplitWords(StripComment(animation.file.lines[at]));
        if (w[0] == "reveal" && w.size() > 2) revealed.insert(w[2]);
        lettersAppear |= w[0] == "letters";
        fades |= w[0] == "fade";
    }
    // Several commands may share a layer; the set lists each layer once.
    std::set<std::string> layers;
    for (const TitleCommand& command : scene->commands) layers.insert(command.layer);
    for (const std::string& layer : layers)
        if (!revealed.count(layer)) m.layers.push_back(layer);
    const int letters = LetterCount(*scene);
    if (lettersAppear) m.logo.letterAlpha.assign(size_t(letters), 0.0);
    // A fade anywhere in the list makes the film start black, and steps placed before it are shot
    // at brightness 0.
    if (fades) m.brightness = 0;

    for (size_t at : animation.steps) {
        const SourceFile& f = animation.file;
        Words w = SplitWords(StripComment(f.lines[at]));
        if (w.size() < 2) Fail(f, at, "a step starts with its number of frames");
        // At least one frame, so the divisions by frames below never meet a zero.
        int frames = ParseNumber(f, at, w[1], 1, 500);
        if (w[0] == "fade") {
            for (int k = 1; k <= frames; ++k) {
                m.brightness = double(k) / frames;
                Shoot(film, Paint(film, m), m);
            }
        } else if (w[0] == "reveal") {
            Reveal(film, m, f, at, w, frames);
        } else if (w[0] == "letters") {
            // One letter after another, each taking half the step to appear.
            if (letters == 0) Fail(f, at, "the scene has no logo");
            // With 5 letters and 20 frames the span is 10 and the letters start at 0, 2.5, 5, 7.5
            // and 10, so the last one is complete exactly at frame 20. A single letter starts at
            // 0, which avoids dividing by letters - 1.
            double span = frames / 2.0;
            for (int k = 1; k <= frames; ++k) {
                for (int i = 0; i < letters; ++i) {
                    double start = letters > 1 ? i * (frames - span) / (letters - 1) : 0;
                    m.logo.letterAlpha[size_t(i)] = std::clamp((k - start) / span, 0.0, 1.0);
                }
                Shoot(film, Paint(film, m), m);
            }
            m.logo.letterAlpha.clear();
        } else if (w[0] == "shine") {
            if (w.size() != 4) Fail(f, at, "expected \"shine FRAMES FROM_X TO_X\"");
            double from = WordNumber(f, at, w, 2, -400, 800), to = WordNumber(f, at, w, 3, -400, 800);
            for (int k = 1; k <= frames; ++k) {
                // The first frame is already one stride past FROM_X, and the last lands on TO_X.
                m.logo.shine = from + (to - from) * k / frames;
                Shoot(film, Paint(film, m), m);
            }
            // Takes the default from a fresh LogoState, so the shine doesn't linger in later
            // steps.
            m.logo.shine = LogoState{}.shine;
        } else if (w[0] == "glint") {
            if (w.size() != 4) Fail(f, at, "expected \"glint FRAMES x,y x,y\"");
            Point a = WordPoint(f, at, w, 2), b = WordPoint(f, at, w, 3);
            for (int k = 1; k <= frames; ++k) {
                // Dividing by frames + 1 leaves out both ends, where the sine would be 0 and the
                // star unseen. Three frames give t = 0.25, 0.5 and 0.75, with strengths of about
                // 0.71, 1 and 0.71.
                double t = double(k) / (frames + 1);
                // Painted anew for each frame, because Glint adds its light to the canvas and
                // would otherwise leave a trail.
                RgbCanvas c = Paint(film, m);
                Glint(c, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, std::sin(std::numbers::pi * t));
                Shoot(film, c, m);
            }
        } else if (w[0] == "flash") {
            if (w.size() != 3) Fail(f, at, "expected \"flash FRAMES TIMES\"");
            int times = ParseNumber(f, at, w[2], 1, 20);
            RgbCanvas c = Paint(film, m);
            for (int k = 1; k <= frames; ++k) {
                double s = std::sin(std::numbers::pi * times * k / frames);
                // Each flash is one hump of the squared sine: 2 flashes in 8 frames peak at frames
                // 2 and 6. The last frame is set to 0 outright, as the computed sine may miss it
                // slightly and the remainder would tint later steps.
                m.flash = k == frames ? 0 : s * s;
                Shoot(film, c, m);
            }
        } else {  // hold
            // Nothing moves, so one painting serves every frame; the light is whatever earlier
            // steps left.
            RgbCanvas c = Paint(film, m);
            for (int k = 1; k <= frames; ++k) Shoot(film, c, m);
        }
    }
    return {std::move(film.frames), SettingNumber(animation, "speed", 1, 10, 1000)};
}

void MakeTitleAnimations(const BuildPaths& paths) {
    TitleArt art = ReadTitleArt(paths);
    std::set<std::string> made;
    for (const std::string& name : TitleSourceNames(paths, "animations")) {
        TitleSource animation = ReadTitleAnimation(paths, name);
        // Two sources naming the same output would overwrite each other, so the second is refused
        // before its frames are painted.
        if (!made.insert(animation.output).second)
            Fail(animation.file, animation.outputAt, animation.output + " is made twice");
        TitleAnimation film = TitleAnimationFrames(paths, art, animation);
        WriteGameFile(paths, animation.output, EncodeFlc(film.frames, film.speedMs));
    }
    // Checked once everything is written: other animations may be added freely, but these three
    // must exist under exactly these names.
    for (const char* needed : {"ani\\krv2.flc", "ani\\espada.flc", "ani\\titulo.flc"})
        if (!made.count(needed)) throw SourceError(std::string("content/title/animations: nothing makes ") + needed);
}

}  // namespace mkgame
