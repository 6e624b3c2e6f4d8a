/*
 * Keeps one record of how the scene looks and brings the screen in line with it when a page is
 * shown. A new picture darkens a lit screen, and the lit flag then decides what the next page
 * does: on a dark screen the background is drawn, copied and faded in, on a lit one the copy is
 * put back. StartScreen resets the record, so it comes before the other calls. WaitPage installs
 * the keyboard handler for its own wait and removes it again.
 */
#include "extras/history/scene_screen.h"

#include "menu/messages.h"
#include "menu/sound_options.h"
#include "menu/waits.h"
#include "tudo/programs.h"
#include "tudo/files.h"
#include "tudo/gif.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/picture.h"
#include "tudo/skipped_files.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace history {
namespace {

struct SceneLook {
    std::string picture;   // the file behind the pages, "" for none
    std::string portrait;  // "" for none
    bool lit = false;      // the screen has faded in
    // The whole screen as it was before a window was drawn on it, valid while lit is true.
    tudo::Picture background{tudo::Picture::WordsFor(tudo::kScreenWidth, tudo::kScreenHeight)};
};

SceneLook look;

constexpr uint16_t kNightTicks = 18;  // about a second of darkness

bool IsGif(const std::string& name) {
    // The length test keeps size() - 4 from wrapping around on a short name. Mixed case such as
    // ".Gif" does not match and is loaded as an ordinary picture.
    return name.size() > 4 && (name.compare(name.size() - 4, 4, ".gif") == 0 || name.compare(name.size() - 4, 4, ".GIF") == 0);
}

// A GIF writes its own colours straight into the colour table; they become
// the colours to fade in to, and the screen stays dark until then.
void TakeColoursToFadeIn() {
    const tudo::PaletteEntry black;
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        // Each entry is read before it is blacked out; the other way round the fade would lead to
        // black.
        tudo::ReadDacEntry(i, e);
        tudo::targetPalette.red[i] = e.red;
        tudo::targetPalette.green[i] = e.green;
        tudo::targetPalette.blue[i] = e.blue;
        tudo::WriteDacEntry(i, black);
    }
}

// Draws the picture on the dark screen and keeps a copy to draw each page on.
void DrawBackground() {
    tudo::ClearScreen();
    tudo::LoadPalette("paleta.pal");
    if (!look.picture.empty() && !tudo::FileExists(look.picture)) {
        tudo::ReportSkippedFile(look.picture, "is missing", "the pages show without it");
        // With the name emptied neither branch below runs, and the pages stand on the cleared
        // screen.
        look.picture.clear();
    }
    if (IsGif(look.picture)) {
        tudo::ShowGif(look.picture);
        TakeColoursToFadeIn();
    } else if (!look.picture.empty()) {
        tudo::Picture picture(tudo::Picture::WordsFor(tudo::kScreenWidth, tudo::kScreenHeight));
        tudo::LoadImage(look.picture, picture);
        tudo::PutPicture(0, 0, picture);
    }
    tudo::CapturePicture(0, 0, tudo::kScreenWidth - 1, tudo::kScreenHeight - 1, look.background);
}

}  // namespace

void StartScreen() {
    look = SceneLook{};
    tudo::InitSound();
    menu::ApplySoundOptions();
    tudo::SetScreenBlack();
    tudo::MouseReset();
}

void ChangePicture(const std::string& picture) {
    // Naming the picture already shown keeps the screen lit, so the next page follows without a
    // fade.
    if (look.lit && picture != look.picture) {
        tudo::FadeToBlack();
        look.lit = false;
    }
    look.picture = picture;
}

void ChangePortrait(const std::string& portrait) {
    look.portrait = portrait;
    if (!portrait.empty() && !tudo::FileExists("gif\\" + portrait + ".ros")) {
        tudo::ReportSkippedFile("gif\\" + portrait + ".ros", "is missing", "the pages show without the face");
        look.portrait.clear();
    }
}

void ChangeMusic(const std::string& song, int32_t ticks) {
    tudo::StopMusic();
    tudo::LoadMusic(song);
    tudo::SetMusicLength(ticks);
    menu::ApplySoundOptions();
    tudo::StartMusic();
}

void ShowBackground() {
    if (look.lit) {
        tudo::PutPicture(0, 0, look.background);
        return;
    }
    DrawBackground();
    tudo::FadeIn();
    look.lit = true;
}

void ShowPage(const std::string& line1, const std::string& line2, const std::string& line3) {
    // Taken before ShowBackground, which sets lit and would hide that this is the first page over
    // the picture.
    const bool opening = !look.lit;
    ShowBackground();
    // The window grows on a lit screen, the first time over each picture.
    if (opening) menu::OpenMessageWindow();
    tudo::PlaySample("voc\\click.voc", 11000);
    menu::MessageWindow(look.portrait, line1, line2, line3);
}

void PassTime() {
    if (look.lit) tudo::FadeToBlack();
    // Makes the next ShowBackground draw the picture afresh and fade it in.
    look.lit = false;
    tudo::DelayTicks(kNightTicks);
}

bool WaitPage() {
    tudo::InstallKeyboard();
    // A key still held from the page before must not confirm this one.
    menu::WaitRelease();
    tudo::Trace("history page");
    bool skip = false;
    for (;;) {
        tudo::MusicKeepAlive();
        if (menu::AnyConfirm()) {
            // Read while the key is still down and the handler installed. The buttons must equal 2
            // exactly, so another button held as well makes it no skip.
            skip = tudo::KeyState(tudo::kKeyEsc) != 0 || menu::MouseButtons() == 2;
            break;
        }
        tudo::WaitNextRetrace();
    }
    tudo::DelayTicks(1);
    menu::WaitRelease();
    tudo::RemoveKeyboard();
    return skip;
}

void EndScreen() {
    tudo::FadeToBlack();
    tudo::StopMusic();
    tudo::RemoveKeyboard();
    // Cleared while the colours are still black, so the last page does not flash up when the
    // palette returns.
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
}

}  // namespace history
