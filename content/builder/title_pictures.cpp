// The title pictures gif\titulo.gif, gif\titulo1.gif .. titulo4.gif and the
// intro background gif\lintro.gif from content/title/pictures: each painted
// in full colour, given its own 256 colours (those the launcher draws its
// menu and text in kept from the game palette) and written as a GIF.
#include <algorithm>
#include <filesystem>
#include <set>

#include "content/builder/gif_writer.h"
#include "content/builder/makers.h"
#include "content/builder/title_art.h"
#include "content/builder/title_scene.h"

namespace mkgame {

TitleArt ReadTitleArt(const BuildPaths& paths) { return {ReadGamePalette(paths), ReadLetters(paths)}; }

// Returns bare names, without folder or extension, because ReadTitlePicture adds both again.
std::vector<std::string> TitleSourceNames(const BuildPaths& paths, const std::string& folder) {
    std::vector<std::string> names;
    for (const SourceFile& file : ReadSourceFolder(paths, "title/" + folder, ".txt"))
        names.push_back(std::filesystem::path(file.name).stem().string());
    return names;
}

TitleSource ReadTitlePicture(const BuildPaths& paths, const std::string& name) {
    TitleSource s = ReadTitleSource(paths, "title/pictures/" + name + ".txt", {}, {});
    // Nine characters is the shortest output with a name in it: "gif\" and ".gif" take eight, so
    // "gif\a.gif" just passes.
    if (s.output.compare(0, 4, "gif\\") != 0 || s.output.size() < 9 || s.output.substr(s.output.size() - 4) != ".gif")
        Fail(s.file, s.outputAt, "a title picture is a file gif\\NAME.gif");
    return s;
}

// The table starts with the fixed colours, FitColours then works on it with the finished painting,
// and MapColours comes last because it needs the completed table. The painter points into
// `picture` and `art`, so it must not outlive them.
IndexedPicture TitlePicture(const TitleArt& art, const TitleSource& picture) {
    ScenePainter painter{&picture, &art.letters, {}, {}};
    RgbCanvas painting = PaintScene(painter, SceneState{});
    ColourTable table = FixedColours(picture, art.game);
    FitColours(table, {&painting});
    return MapColours(painting, table, picture.dither);
}

void MakeTitlePictures(const BuildPaths& paths) {
    TitleArt art = ReadTitleArt(paths);
    std::set<std::string> made;
    for (const std::string& name : TitleSourceNames(paths, "pictures")) {
        TitleSource picture = ReadTitlePicture(paths, name);
        // Tested before writing, so a second picture with the same output cannot replace the first
        // one's file.
        if (!made.insert(picture.output).second) Fail(picture.file, picture.outputAt, picture.output + " is made twice");
        WriteGameFile(paths, picture.output, EncodeGif(TitlePicture(art, picture)));
    }
    // Checked by output, not by source name, and after the loop: pictures beyond these six are
    // allowed, and those already made stay written when one is lacking.
    for (const char* needed : {"gif\\titulo.gif", "gif\\titulo1.gif", "gif\\titulo2.gif", "gif\\titulo3.gif",
                               "gif\\titulo4.gif", "gif\\lintro.gif"})
        if (!made.count(needed)) throw SourceError(std::string("content/title/pictures: nothing makes ") + needed);
}

}  // namespace mkgame
