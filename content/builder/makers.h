// One maker per kind of game data. Each reads its sources under content/
// and writes its files into the game directory; a new kind of data is a new
// maker file and one more row in main's table.
#pragma once
#include "content/builder/source_file.h"

namespace mkgame {

void MakePalette(const BuildPaths& paths);    // paleta.pal
void MakeFonts(const BuildPaths& paths);      // fonte.fnt, fonte2.fnt
void MakePictures(const BuildPaths& paths);   // every picture of content/pictures
void MakeMessages(const BuildPaths& paths);   // data\txtchump.dat and .dt2
void MakeOptions(const BuildPaths& paths);    // options.dat
void MakeFolders(const BuildPaths& paths);    // the empty folders current and savegame
void MakeNewGame(const BuildPaths& paths);    // savegame\0.sav
void MakeSounds(const BuildPaths& paths);     // voc\beep.voc and the other samples
void MakeSongs(const BuildPaths& paths);      // midi\mvintro.mid and the other songs
void MakeItems(const BuildPaths& paths);      // data\items.dat and .dt2, gif\i*.itm
void MakeSpells(const BuildPaths& paths);     // data\magia.dat and .dt2
void MakePortraits(const BuildPaths& paths);  // gif\R<name>.ros
void MakeMapArt(const BuildPaths& paths);     // the tiles, walking sets and object sets
void MakeMaps(const BuildPaths& paths);       // map\vila and the other maps (.map and .dat)
void MakeMonsters(const BuildPaths& paths);   // data\edata.dat, gif\e<n>.en1..en5
void MakeBattlePictures(const BuildPaths& paths);  // gif\cbtpics1.p*, gif\fundo<n>.scr, ani\*
void MakeTitlePictures(const BuildPaths& paths);    // gif\titulo.gif, gif\titulo1..4.gif, gif\lintro.gif
void MakeTitleAnimations(const BuildPaths& paths);  // ani\krv2.flc, ani\espada.flc, ani\titulo.flc
void MakeIntroText(const BuildPaths& paths);        // data\introtxt.dat
void MakeScenes(const BuildPaths& paths);           // data\scenes.dat and .dt2 (after everything they name)

}  // namespace mkgame
