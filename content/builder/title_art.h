// The launcher's own pictures and animations, painted from content/title:
// what the makers write, and what the tests compare the files with.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "content/builder/game_palette.h"
#include "content/builder/indexed_picture.h"
#include "content/builder/title_logo.h"
#include "content/builder/title_source.h"

namespace mkgame {

struct TitleArt {
    std::array<DacColour, 256> game;  // the colours of the menu and the text drawn over the pictures
    Letters letters;
};
TitleArt ReadTitleArt(const BuildPaths& paths);

// content/title/pictures/<name>.txt, content/title/animations/<name>.txt
TitleSource ReadTitlePicture(const BuildPaths& paths, const std::string& name);
TitleSource ReadTitleAnimation(const BuildPaths& paths, const std::string& name);
std::vector<std::string> TitleSourceNames(const BuildPaths& paths, const std::string& folder);

IndexedPicture TitlePicture(const TitleArt& art, const TitleSource& picture);

// Every picture of the animation in order, as its file shows them (the
// ring frame not included), and how long each stays.
struct TitleAnimation {
    std::vector<IndexedPicture> frames;
    int speedMs = 0;
};
TitleAnimation TitleAnimationFrames(const BuildPaths& paths, const TitleArt& art, const TitleSource& animation);

}  // namespace mkgame
