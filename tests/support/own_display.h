// An X server of the test's own: Xvfb on a display number it picks itself,
// ended with the test, for the tests that open the game's window.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace testing_support {

// The program's path on PATH, empty when it is not installed.
std::string ProgramOnPath(const std::string& program);

// For a window-mode game under the sanitizers: "LSAN_OPTIONS=..." (the
// caller's own kept) with a suppressions file written in `folder` for the
// one leak SDL's X11 video meets, libdbus's, which it never frees, not
// listed at the end.
std::string WindowLeakOptions(const std::string& folder);

// What an X client (`command`, a shell line) prints on `display`, trailing
// blanks and newlines cut; empty when it fails or takes over 20 s.
std::string AskX(const std::string& display, const std::string& command);

// Whether `done` comes true within `seconds`, looked at every 50 ms.
bool Eventually(const std::function<bool()>& done, int seconds = 20);

class OwnDisplay {
public:
    // Starts Xvfb; name() is empty when it could not (why() says why).
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // Ends the X server now, as when a desktop session ends under its programs.
    void Stop();

    const std::string& name() const { return name_; }  // ":N"
    const std::string& why() const { return why_; }

private:
    pid_t pid_ = -1;
    std::string name_, why_;
};

}  // namespace testing_support
