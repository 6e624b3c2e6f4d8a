/*
 * Picks a folder for pictures and saves the screen there without overwriting an older file.
 * PicturesFolder works only from the PictureEnvironment it is given plus the settings text that
 * PicturesDirIn parses, so it never looks at the process environment itself. SaveScreenshot makes
 * the folder, encodes the picture once and tries numbered names until one can be created.
 * MakeFolders hands its reason back in errno, which SaveScreenshot turns into text.
 */
#include "tudo/platform/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "tudo/platform/shot.h"
#include "tudo/platform/small_text_file.h"

namespace tudo::platform {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Makes `folder` and the folders above it; false with errno set.
bool MakeFolders(const std::string& folder) {
    // Starts at 1 so that a leading slash never yields an empty part: "/a/b" makes "/a", then
    // "/a/b".
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so only this look proves that a
    // folder is there.
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace

PictureEnvironment PictureEnvironmentNow() {
    return PictureEnvironment{Env("XDG_PICTURES_DIR"), Env("XDG_CONFIG_HOME"), Env("HOME")};
}

std::string PicturesDirIn(const std::string& userDirs, const std::string& home) {
    std::istringstream in(userDirs);
    std::string line, found;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The compared text is 17 characters long; a line starting with "#" fails the match and is
        // skipped.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0) continue;
        std::string value = line.substr(start + 17);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // With home "/h", a quoted "$HOME/Shots/" loses its quotes here, becomes "/h/Shots/" when
        // the five characters of "$HOME" are replaced, and loses the last slash after the loop.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Only "$HOME/..." and absolute paths are allowed there.
        if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) value = home + value.substr(5);
        else if (value.empty() || value[0] != '/') continue;
        found = value;  // the last such line counts
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

std::string PicturesFolder(const PictureEnvironment& env) {
    if (!env.picturesDir.empty()) return env.picturesDir;
    const std::string config = !env.configHome.empty() ? env.configHome : env.home + "/.config";
    std::string named = PicturesDirIn(ReadSmallTextFile(config + "/user-dirs.dirs"), env.home);
    if (!named.empty()) return named;
    return (env.home.empty() ? std::string(".") : env.home) + "/Pictures";
}

std::string ScreenshotName(const std::tm& when, int n) {
    char text[64];
    std::snprintf(text, sizeof text, "morvane-%04d-%02d-%02d-%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = text;
    // The first try has no suffix; the second ends in "-2.png".
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

bool SaveScreenshot(const std::string& folder, const std::tm& when, const uint8_t* screen, const uint8_t* dac,
                    std::string& path, std::string& error) {
    if (!MakeFolders(folder)) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> png = EncodeIndexedPng(screen, 320, 200, dac);
    for (int n = 1; n <= 1000; ++n) {
        path = folder + "/" + ScreenshotName(when, n);
        // The name is taken by making the file, so two pictures in the same
        // second never share one.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        // Any other error would meet the next name too, so the loop ends and errno still holds the
        // reason for the message below.
        if (fd < 0) break;
        bool ok = write(fd, png.data(), png.size()) == ssize_t(png.size());
        // Kept before close, which may set errno itself.
        const int saved = errno;
        if (close(fd) != 0) ok = false;
        if (ok) return true;
        error = "cannot write " + path + ": " + std::strerror(saved ? saved : EIO);
        // A half-written picture is removed, which also frees its name.
        unlink(path.c_str());
        return false;
    }
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace tudo::platform
