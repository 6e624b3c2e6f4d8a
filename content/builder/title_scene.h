// Paints a source of content/title in full colour, command by command.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/builder/painting.h"
#include "content/builder/title_logo.h"
#include "content/builder/title_source.h"

namespace mkgame {

// What one frame shows: the layers painted ("" is what comes before the
// first "layer" line; none named: every layer) and the logo's state.
struct SceneState {
    std::vector<std::string> layers;
    LogoState logo;
};

// A source with its letters; the logos it places are kept for its next frames.
struct ScenePainter {
    const TitleSource* source = nullptr;
    const Letters* letters = nullptr;
    std::map<size_t, PlacedLogo> logos;
    struct Kept {
        RgbCanvas canvas;
        size_t next;  // the first command not yet painted on it
    };
    std::map<std::string, Kept> underLogo;  // by the layers painted
};

RgbCanvas PaintScene(ScenePainter& painter, const SceneState& state);

// The commands of the landscape: each reads its words from line `at`.
using Words = std::vector<std::string>;
void DrawMountains(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawHills(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawPines(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawHouse(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawCastle(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawWall(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawCave(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);
void DrawMound(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w);

// Lays a colour over every pixel by its coverage.
void FillCovered(RgbCanvas& c, const Coverage& shape, const Rgb& colour, double alpha = 1);

}  // namespace mkgame
