/*
 * Keeps the window's settings as a small text file, one name and its values a line. Reading starts
 * from the defaults and lets each valid line change them, so a bad line costs only itself and is
 * named on stderr. Writing goes through a second file that takes the old one's place. The words
 * written by FormatWindowSettings must stay those that ReadLine knows.
 */
#include "tudo/platform/window_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tudo/platform/small_text_file.h"

namespace tudo::platform {
namespace {

bool ReadYesNo(std::istringstream& in, bool& value) {
    std::string word;
    if (!(in >> word)) return false;
    if (word == "yes") value = true;
    else if (word == "no") value = false;
    else return false;
    return true;
}

// Reading a word skips blanks, so spaces at the end of a line are accepted but a further word
// makes it invalid.
bool NothingMore(std::istringstream& in) {
    std::string more;
    return !(in >> more);
}

// One line into `s`; false, leaving `s` as it was, when it is not a setting.
bool ReadLine(const std::string& line, WindowSettings& s) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    // The values go into a copy first: "position 10 abc" fails after x is already read, and must
    // not leave half a position behind.
    WindowSettings next = s;
    if (name == "size") {
        if (!(in >> next.width >> next.height)) return false;
        if (next.width < kWindowMinWidth || next.height < kWindowMinHeight || next.width > kWindowMaxSide ||
            next.height > kWindowMaxSide)
            return false;
    } else if (name == "position") {
        if (!(in >> next.x >> next.y)) return false;
        if (next.x < -kWindowMaxSide || next.x > kWindowMaxSide || next.y < -kWindowMaxSide || next.y > kWindowMaxSide)
            return false;
        next.placed = true;
    } else if (name == "fullscreen") {
        if (!ReadYesNo(in, next.fullscreen)) return false;
    } else if (name == "integer") {
        if (!ReadYesNo(in, next.integer)) return false;
    } else if (name == "wide") {
        if (!ReadYesNo(in, next.wide)) return false;
    } else if (name == "look") {
        std::string word;
        if (!(in >> word) || (word != "smooth" && word != "sharp")) return false;
        next.sharp = word == "sharp";
    } else {
        return false;
    }
    if (!NothingMore(in)) return false;
    s = next;
    return true;
}

}  // namespace

WindowSettings ParseWindowSettings(const std::string& text, std::vector<std::string>& complaints) {
    WindowSettings s;
    std::istringstream in(text);
    std::string line;
    // Blank lines and comments are counted too, so the number in a complaint is the one an editor
    // shows. When a setting appears twice, the later valid line wins.
    for (int number = 1; std::getline(in, line); ++number) {
        // Lets a file with Windows line ends be read like any other.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (!ReadLine(line, s)) complaints.push_back("line " + std::to_string(number) + ": " + line);
    }
    return s;
}

std::string FormatWindowSettings(const WindowSettings& s) {
    auto yesNo = [](bool v) { return v ? "yes" : "no"; };
    std::string text = "# Morvane's window, written by the game\n";
    text += "size " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
    // Left out until a place is known, so that reading the file back leaves `placed` unset and the
    // window is centred.
    if (s.placed) text += "position " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    text += std::string("fullscreen ") + yesNo(s.fullscreen) + "\n";
    text += std::string("integer ") + yesNo(s.integer) + "\n";
    text += std::string("wide ") + yesNo(s.wide) + "\n";
    text += std::string("look ") + (s.sharp ? "sharp" : "smooth") + "\n";
    return text;
}

WindowSettings ReadWindowSettings(const std::string& path) {
    const std::string text = ReadSmallTextFile(path);
    std::vector<std::string> complaints;
    WindowSettings s = ParseWindowSettings(text, complaints);
    for (const std::string& c : complaints)
        std::fprintf(stderr, "morvane: %s: %s ignored\n", path.c_str(), c.c_str());
    return s;
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, std::string& error) {
    const std::string text = FormatWindowSettings(settings);
    // In the same folder as the file itself, because rename only replaces a file within one file
    // system.
    const std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // A write that takes only part of the text counts as failed.
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    int saved = errno;
    // The text must be on the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    ok = fsync(fd) == 0 && ok;
    if (close(fd) != 0) ok = false;
    // The rename is tried only after everything else worked; until it succeeds the old file stays
    // whole under its name.
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : saved);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tudo::platform
