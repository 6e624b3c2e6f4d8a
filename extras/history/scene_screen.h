// The look of a scene: a picture behind the pages, a face above the left
// end of the message window, the pages themselves, the song, and the wait
// for the player after each page.
#pragma once
#include <string>

namespace history {

// Sets up the screen (dark until the first page), the sound card and the
// keyboard.
void StartScreen();
// The picture behind the pages that follow ("gif\fundo2.scr", a ".gif",
// or "" for none): the screen fades out, and the next page fades it in.
void ChangePicture(const std::string& picture);
// The face beside the pages that follow ("RRyahn", "" for none).
void ChangePortrait(const std::string& portrait);
// Plays the song from its start, again every `ticks`.
void ChangeMusic(const std::string& song, int32_t ticks);

// The background with the message window and its three lines on it.
void ShowPage(const std::string& line1, const std::string& line2, const std::string& line3);
// The background alone, for the counters' own windows; it fades in when
// the screen is dark.
void ShowBackground();
// The screen goes dark for a while (a night at the inn); the next page
// fades in again.
void PassTime();
// Waits for the player to go on (Enter, Delete, the left button) or to skip
// the rest of the scene (Escape, the right button): true for a skip.
bool WaitPage();

// Fades out, stops the music and puts the screen back, as every program
// does when it ends.
void EndScreen();

}  // namespace history
