/*
 * Keeps two full tables of wording and picks one by the language number. Both are filled by
 * position, so their order must follow SetupTexts and match between them. The empty strings at
 * index 0 keep entries, languages, onOff and about in step with menu choices that count from 1,
 * while speeds start at 0 like the option itself.
 */
#include "extras/setup/setup_texts.h"

namespace setup {
namespace {

// The walking figures are what the party crosses with an arrow held, in
// cells (steps) a second across the map; battles follow the same speed.
constexpr SetupTexts kEnglish = {
    "Options",
    {"", "Language", "Sound effects", "Music", "Speed", "Save", "Cancel"},
    {"", "English", "Portuguese"},
    {"", "On", "Off"},
    {"0 slow", "1 medium", "2 fast", "3 fastest"},
    {" Pick a setting with the arrows and", "Enter. Save keeps them for the game;", "Cancel or Esc leaves them unchanged."},
    {{"", "", ""},
     {" The language of every text of the", "game: English or Portuguese.", ""},
     {" Sound effects: blows, spells, chests", "and the menu beep. Switched on, you", "hear one at once."},
     {" Music of the title, the maps and the", "battles. Switched on, a few seconds", "play; Enter stops them sooner."},
     {" How fast the party walks and fights.", "0: slow, about 5 steps a second.", "1: about 12, 2: 18, 3: 35 a second."}},
};

// An accent is written as a mark before its plain letter, as in ~a, 'i or ,c, so each accented
// letter takes two characters.
constexpr SetupTexts kPortuguese = {
    "Op,c~oes",
    {"", "L'ingua", "Efeitos", "M'usica", "Velocidade", "Gravar", "Cancelar"},
    {"", "Ingl^es", "Portugu^es"},
    {"", "Sim", "N~ao"},
    {"0 lenta", "1 m'edia", "2 r'apida", "3 m'axima"},
    {" Escolha um ajuste com as setas e", "Enter. Gravar guarda os ajustes;", "Cancelar ou Esc os deixa como estavam."},
    {{"", "", ""},
     {" A l'ingua de todos os textos do jogo:", "ingl^es ou portugu^es.", ""},
     {" Efeitos sonoros: golpes, magias, ba'us", "e o bipe dos menus. Ligando-os, voc^e", "ouve um logo em seguida."},
     {" M'usica do t'itulo, dos mapas e das", "batalhas. Ligando-a, tocam alguns", "segundos; Enter a para antes."},
     {" A rapidez da caminhada e das lutas.", "0: lenta, uns 5 passos por segundo.", "1: uns 12, 2: 18, 3: 35 por segundo."}},
};

}  // namespace

// The tables last for the whole run, so a reference taken before a language change stays valid and
// still gives the old wording.
const SetupTexts& TextsFor(int16_t language) { return language != 0 ? kPortuguese : kEnglish; }

}  // namespace setup
