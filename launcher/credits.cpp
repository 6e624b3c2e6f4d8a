#include "launcher/credits.h"

#include "menu/formats/options.h"
#include "menu/text.h"
#include "tudo/flc.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace launcher {

namespace {

// The first name is 24 cells long, so the comma drawn after 24 blanks
// follows it; the studio's name leaves room for "e" or "and" in front of it
// and for "apresentam..." or "present..." behind it.
constexpr const char* kNameLine1 = "Helena Vasconcelos Prado";
constexpr const char* kNameLine2 = "Duarte Moreira Sales";
constexpr const char* kStudioPortuguese = "  Kervalho";
constexpr const char* kStudioEnglish = "    Kervalho";

void DrawName(int16_t y, const char* text) { menu::DrawText(40, y, 1, 50, 52, 54, text, menu::kMessageFont); }
void DrawWords(int16_t y, const char* text) { menu::DrawText(40, y, 1, 1, 2, 3, text, menu::kMessageFont); }

}  // namespace

void ShowCredits() {
    tudo::PlaySample("voc\\ta.voc", 11025);
    tudo::PlayFlc("ani\\krv2.flc", 0);
    tudo::PlaySample("voc\\ta2.voc", 11025);
    bool portuguese = menu::ReadLanguage() != 0;
    DrawName(50, kNameLine1);
    DrawWords(50, "                        ,");
    tudo::DelayTicks(15);
    DrawName(70, kNameLine2);
    tudo::DelayTicks(15);
    DrawName(90, portuguese ? kStudioPortuguese : kStudioEnglish);
    DrawWords(90, portuguese ? "e              apresentam..." : "and              present...");
    tudo::DelayTicks(50);
}

}  // namespace launcher
