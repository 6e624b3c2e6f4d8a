// The real game in a real window, on an X server of the test's own (Xvfb)
// with a small window manager, driven by X input (xdotool): the title bar,
// fullscreen and back with F11 and Alt+Enter, a resize that keeps the 4:3
// picture centred between black bars, integer scaling, 16:10 and the sharp
// look by their keys, F12's screenshot, and the window's size and mode
// kept for the next run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/own_display.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A child of the test, ended (TERM, then KILL) when the test is done with it.
struct Process {
    pid_t pid = -1;
    ~Process() { Stop(); }
    // The status it ended with, 128 + signal when killed.
    int Stop(int seconds = 10) {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < seconds * 20; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return 128 + SIGKILL;
    }
};

// Starts `args` in `workDir` with the test's environment and `env` added
// (an empty value unsets), its standard output and error into `log`.
void Start(Process& p, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& workDir, const std::string& log, int keepFd = -1) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : env)
            if (entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
        if (!replaced) entries.push_back(entry);
    }
    for (const std::string& mine : env)
        if (mine.back() != '=' || mine == "BLASTER=") entries.push_back(mine);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    p.pid = fork();
    ASSERT_GE(p.pid, 0);
    if (p.pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) dup2(out, 1), dup2(out, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An X client's output, on the test's display.
std::string Ask(const std::string& display, const std::string& command) {
    std::string out;
    FILE* f = popen(("DISPLAY=" + display + " timeout 20 " + command + " 2>&1").c_str(), "r");
    if (!f) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    pclose(f);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The window's pixels as X has them: whether each is black.
struct Grab {
    int width = 0, height = 0;
    std::vector<bool> lit;
    bool Lit(int x, int y) const { return lit[size_t(y) * width + x]; }
};

Grab GrabWindow(const std::string& display, const std::string& window, const std::string& file) {
    Grab g;
    Ask(display, "xwd -silent -id " + window + " -out " + file);
    const std::string d = ReadAll(file);
    if (d.size() < 100) return g;
    auto field = [&](int i) {
        const auto* b = reinterpret_cast<const uint8_t*>(d.data() + i * 4);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    const uint32_t headerSize = field(0), lsbFirst = field(7) == 0, bitsPerPixel = field(11), bytesPerLine = field(12),
                   colourMask = field(14) | field(15) | field(16), colours = field(19);
    g.width = int(field(4));
    g.height = int(field(5));
    const size_t start = headerSize + size_t(colours) * 12;
    if (bitsPerPixel != 32 || d.size() < start + size_t(bytesPerLine) * g.height) return Grab{};
    g.lit.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const auto* p =
                reinterpret_cast<const uint8_t*>(d.data() + start + size_t(y) * bytesPerLine + size_t(x) * 4);
            const uint32_t pixel =
                lsbFirst ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                         : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
            g.lit[size_t(y) * g.width + x] = (pixel & colourMask) != 0;
        }
    return g;
}

// Black outside x0..x1, y0..y1 (exclusive ends), something lit inside.
bool PictureBetweenBars(const Grab& g, int x0, int y0, int x1, int y1) {
    if (g.width == 0) return false;
    bool inside = false;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (!in && g.Lit(x, y)) return false;
            inside = inside || (in && g.Lit(x, y));
        }
    return inside;
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (testing_support::ProgramOnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
        for (const char* tool : {"xdotool", "evilwm", "xwd"})
            ASSERT_FALSE(testing_support::ProgramOnPath(tool).empty()) << tool << " is missing";
        // Xvfb picks a free display and says which.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Start(
            xvfb_,
            {testing_support::ProgramOnPath("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            {}, "", dir_.path() + "/xvfb.log", fds[1]);
        close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        for (int i = 0; i < 200 && got <= 0; ++i) got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        ASSERT_GT(got, 0) << ReadAll(dir_.path() + "/xvfb.log");
        display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        // evilwm's own default font comes with the 75 dpi fonts, which the
        // tests do not install; without a font it quits.
        Start(wm_, {testing_support::ProgramOnPath("evilwm"), "-fn", "fixed"}, {"DISPLAY=" + display_}, "",
              dir_.path() + "/wm.log");
        testing_support::CopyBuiltGame(dir_);
    }

    void StartGame(Process& game, const std::string& pictures) {
        // Under the sanitizers: the one leak SDL's X11 video meets is
        // libdbus's, which it never frees.
        const std::string suppressions = dir_.path() + "/lsan.supp";
        dir_.Write("lsan.supp", "leak:libdbus-1.so\n");
        const char* lsan = std::getenv("LSAN_OPTIONS");
        Start(
            game, {testing_support::GameBin() + "/main"},
            {"DISPLAY=" + display_, "MORVANE_VIDEO=window", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
             "BLASTER=", "MORVANE_TRACE=" + trace(), "XDG_PICTURES_DIR=" + pictures, "MORVANE_SCRIPT=", "MORVANE_SEED=",
             "MORVANE_MACHINE_FD=", "SDL_RENDER_SCALE_QUALITY=", "MORVANE_MOUSE=", "MORVANE_RECORD=", "MORVANE_DATA=",
             // No GPU here: the window's pixels are SDL's own, not an
             // OpenGL texture, so Mesa's software driver is never loaded.
             "SDL_FRAMEBUFFER_ACCELERATION=0",
             "LSAN_OPTIONS=" + std::string(lsan && *lsan ? std::string(lsan) + ":" : "") +
                 "suppressions=" + suppressions},
            dir_.path(), dir_.path() + "/game.log");
        window_.clear();
        ASSERT_TRUE(WaitFor([&] {
            window_ = Ask(display_, "xdotool search --name '^Morvane$'");
            return !window_.empty() && window_.find_first_not_of("0123456789") == std::string::npos;
        })) << window_
            << "\n"
            << ReadAll(dir_.path() + "/game.log");
        // The pointer in the window gives it the keyboard.
        Ask(display_, "xdotool mousemove --window " + window_ + " 30 30");
    }

    void Key(const std::string& keys) { Ask(display_, "xdotool key " + keys); }

    bool Traced(const std::string& line) {
        return WaitFor([&] { return ReadAll(trace()).find(line) != std::string::npos; });
    }

    std::string Geometry() { return Ask(display_, "xdotool getwindowgeometry " + window_); }

    // Whether the system pointer is inside the window, by X's word.
    bool PointerInside() {
        int wx = 0, wy = 0, ww = 0, wh = 0, px = -1, py = -1;
        const std::string g = Geometry();
        std::sscanf(g.c_str() + g.find("Position:"), "Position: %d,%d", &wx, &wy);
        std::sscanf(g.c_str() + g.find("Geometry:"), "Geometry: %dx%d", &ww, &wh);
        const std::string at = Ask(display_, "xdotool getmouselocation");
        std::sscanf(at.c_str(), "x:%d y:%d", &px, &py);
        return ww > 0 && px >= wx && px < wx + ww && py >= wy && py < wy + wh;
    }

    bool ShowsBetweenBars(int x0, int y0, int x1, int y1) {
        return WaitFor([&] {
            return PictureBetweenBars(GrabWindow(display_, window_, dir_.path() + "/grab.xwd"), x0, y0, x1, y1);
        });
    }

    std::string trace() const { return dir_.path() + "/trace.txt"; }
    std::string pictures() const { return dir_.path() + "/home/Bilder"; }

    testing_support::GameDir dir_;
    Process xvfb_, wm_;
    std::string display_, window_;
};

TEST_F(WindowSession, FullscreenResizeIntegerScalingAndAScreenshot) {
    Process game;
    StartGame(game, pictures());
    EXPECT_EQ(Ask(display_, "xdotool getwindowname " + window_), "Morvane");
    ASSERT_TRUE(Traced("window 960x720 windowed view 0,0 960x720 4:3 smooth")) << ReadAll(trace());
    // With the focus the window holds the pointer: a hand's long sweep
    // leaves it inside.
    ASSERT_TRUE(Traced("window pointer held")) << ReadAll(trace());
    EXPECT_TRUE(PointerInside());
    Ask(display_, "xdotool mousemove_relative -- 3000 3000");
    EXPECT_TRUE(PointerInside()) << Ask(display_, "xdotool getmouselocation") << " " << Geometry();
    Ask(display_, "xdotool mousemove_relative -- -3000 -3000");
    EXPECT_TRUE(PointerInside()) << Ask(display_, "xdotool getmouselocation") << " " << Geometry();

    Key("F11");
    ASSERT_TRUE(Traced("window 1280x1024 fullscreen view 0,32 1280x960 4:3 smooth")) << ReadAll(trace());
    EXPECT_NE(Geometry().find("Geometry: 1280x1024"), std::string::npos) << Geometry();
    EXPECT_TRUE(ShowsBetweenBars(0, 32, 1280, 992));
    Key("F11");
    ASSERT_TRUE(WaitFor([&] { return Geometry().find("Geometry: 960x720") != std::string::npos; })) << Geometry();
    Key("alt+Return");
    ASSERT_TRUE(WaitFor([&] { return Geometry().find("Geometry: 1280x1024") != std::string::npos; })) << Geometry();
    Key("alt+Return");
    ASSERT_TRUE(WaitFor([&] { return Geometry().find("Geometry: 960x720") != std::string::npos; })) << Geometry();

    Ask(display_, "xdotool windowsize " + window_ + " 1000 600");
    ASSERT_TRUE(Traced("window 1000x600 windowed view 100,0 800x600 4:3 smooth")) << ReadAll(trace());
    EXPECT_TRUE(ShowsBetweenBars(100, 0, 900, 600));
    Key("alt+i");
    ASSERT_TRUE(Traced("window 1000x600 windowed view 20,0 960x600 4:3 integer smooth")) << ReadAll(trace());
    EXPECT_TRUE(ShowsBetweenBars(20, 0, 980, 600));
    Key("alt+w");
    ASSERT_TRUE(Traced("window 1000x600 windowed view 20,0 960x600 16:10 integer smooth")) << ReadAll(trace());
    Key("alt+w");
    Key("alt+s");
    ASSERT_TRUE(Traced("window 1000x600 windowed view 20,0 960x600 4:3 integer sharp")) << ReadAll(trace());

    EXPECT_FALSE(fs::exists(pictures()));
    Key("F12");
    ASSERT_TRUE(Traced(" screenshot " + pictures() + "/morvane-")) << ReadAll(trace());
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(pictures())) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.size(), std::string("morvane-2026-12-21-10-04-05.png").size()) << name;
    const testing_support::IndexedImage image = testing_support::ReadIndexedPng(shots[0].string());
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_NE(ReadAll(trace()).find(" screenshot " + shots[0].string() + "\n"), std::string::npos);

    // SIGTERM ends the session as closing the window does, the settings kept.
    EXPECT_EQ(game.Stop(), 128 + SIGTERM) << ReadAll(dir_.path() + "/game.log");
    const std::string settings = dir_.Read("window.cfg");
    EXPECT_NE(settings.find("size 1000 600\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("fullscreen no\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("integer yes\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("wide no\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("look sharp\n"), std::string::npos) << settings;
    // A start without game controllers says nothing of them.
    const std::string log = ReadAll(dir_.path() + "/game.log");
    EXPECT_EQ(log.find("morvane:"), std::string::npos) << log;

    // The next run opens as this one left the window.
    std::filesystem::remove(trace());
    Process again;
    dir_.Write("plain", "a file, not a folder");
    StartGame(again, dir_.path() + "/plain/Pictures");
    ASSERT_TRUE(Traced("0 window 1000x600 windowed view 20,0 960x600 4:3 integer sharp")) << ReadAll(trace());
    EXPECT_NE(Geometry().find("Geometry: 1000x600"), std::string::npos) << Geometry();
    // A screenshot that cannot be saved is told once, and the game goes on.
    Key("F12");
    ASSERT_TRUE(Traced(" screenshot failed: cannot make the folder " + dir_.path() + "/plain/Pictures"))
        << ReadAll(trace());
    Key("F11");
    ASSERT_TRUE(Traced("window 1280x1024 fullscreen")) << ReadAll(trace());
    EXPECT_EQ(again.Stop(), 128 + SIGTERM);
    const std::string told = ReadAll(dir_.path() + "/game.log");
    const std::string line = "morvane: the screenshot was not saved: cannot make the folder " + dir_.path() +
                             "/plain/Pictures: Not a directory\n";
    ASSERT_NE(told.find(line), std::string::npos) << told;
    EXPECT_EQ(told.find(line), told.rfind("morvane:")) << told;
}

}  // namespace
