// The window under X11 sleeps on the X connection and on a wake of its own
// that a published frame gives: a key pressed reaches the program while
// nothing is published, and a frame published shows while no input comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/game_dir.h"
#include "tests/support/own_display.h"
#include "tests/support/run_program.h"

namespace {

using testing_support::AskX;
using testing_support::Eventually;

// A file that is missing or cannot be opened gives an empty string, so callers can poll for one
// that is not written yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window's middle pixel as X has it, "r g b" at 8 bits each; empty
// when it cannot be read.
std::string MiddleColour(const std::string& display, const std::string& window, const std::string& file) {
    AskX(display, "xwd -silent -id " + window + " -out " + file);
    const std::string d = ReadAll(file);
    // The fixed XWD header is 25 fields of 4 bytes; anything shorter holds no image and must not
    // reach field().
    if (d.size() < 100) return "";
    auto field = [&](int i) {
        const auto* b = reinterpret_cast<const uint8_t*>(d.data() + i * 4);
        // Header fields are big-endian whatever the byte order of the pixels, which field 7 tells
        // separately.
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    const uint32_t headerSize = field(0), lsbFirst = field(7) == 0, bitsPerPixel = field(11), bytesPerLine = field(12),
                   colours = field(19), width = field(4), height = field(5);
    // Pixels follow the header and the colour table of 12 bytes an entry. With a header of 107,
    // 256 colours and 640 x 400 at 2560 bytes a line: 107 + 3072 + 200 * 2560 + 320 * 4 = 516459.
    const size_t at = headerSize + size_t(colours) * 12 + size_t(height / 2) * bytesPerLine + size_t(width / 2) * 4;
    // The offset counts 4 bytes a pixel, so it holds only at 32 bits per pixel.
    if (bitsPerPixel != 32 || d.size() < at + 4) return "";
    const auto* p = reinterpret_cast<const uint8_t*>(d.data() + at);
    const uint32_t pixel = lsbFirst ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                    : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    auto channel = [&](uint32_t mask) {
        // A zero mask has no low bit to find, and the shifting loop below would never end.
        if (mask == 0) return 0u;
        uint32_t v = pixel & mask;
        while (!(mask & 1)) mask >>= 1, v >>= 1;
        // Scales to 0..255 by the channel's own width: a full 5-bit channel gives 31 * 255 / 31 =
        // 255.
        return v * 255 / mask;
    };
    return std::to_string(channel(field(14))) + " " + std::to_string(channel(field(15))) + " " +
           std::to_string(channel(field(16)));
}

TEST(WindowWake, KeysArriveWhileNothingIsPublishedAndFramesShowWhileNoInputComes) {
    testing_support::OwnDisplay display;
    if (display.name().empty()) GTEST_SKIP() << display.why();
    for (const char* tool : {"xdotool", "xwd"})
        ASSERT_FALSE(testing_support::ProgramOnPath(tool).empty()) << tool << " is missing";
    testing_support::GameDir dir;
    const std::string trace = dir.path() + "/trace.txt";
    // Written by the session thread, so it may be read only after the join.
    testing_support::ChildResult played;
    // RunChild blocks until the program ends, hence the thread. No ASSERT may return between here
    // and the join: destroying a joinable thread terminates the whole test binary.
    std::thread session([&] {
        testing_support::ChildRun run;
        run.args = {"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                    "SDL_FRAMEBUFFER_ACCELERATION=0", testing_support::WindowLeakOptions(dir.path()),
                    "SDL_AUDIODRIVER=dummy", "MORVANE_MOUSE=absolute", "timeout", "-s", "KILL", "60",
                    testing_support::TestBin() + "/window_wake_demo"};
        run.folder = "/usr/bin";
        run.workDir = dir.path();
        run.env = {{"MORVANE_VIDEO", "window"}, {"MORVANE_TRACE", trace}};
        run.captureErrors = true;
        played = testing_support::RunChild(run);
    });
    std::string window;
    const bool shown = Eventually([&] {
        window = AskX(display.name(), "xdotool search --name '^Morvane$'");
        // Anything but digits, such as several ids on separate lines, counts as not shown yet.
        return !window.empty() && window.find_first_not_of("0123456789") == std::string::npos;
    });
    auto traced = [&](const std::string& line) {
        return Eventually([&] { return ReadAll(trace).find(line) != std::string::npos; });
    };
    std::string seen;  // the colour last seen in the window
    auto colour = [&](const std::string& want) {
        // Each try stores its colour, so a failure message can tell what the window showed last.
        return Eventually(
            [&] { return (seen = MiddleColour(display.name(), window, dir.path() + "/grab.xwd")) == want; });
    };
    bool keyed = false, green = false, red = false;
    if (shown && traced("wake_demo red")) {
        // No input has been sent so far, so red has to show without any.
        red = colour("255 0 0");
        // The pointer over the window gives it the keyboard; then only the key.
        AskX(display.name(), "xdotool mousemove --window " + window + " 40 40");
        AskX(display.name(), "xdotool key x");
        keyed = traced("wake_demo key 45");
        // Nothing more is sent after the key, so the green frame too must show by itself.
        green = keyed && traced("wake_demo green") && colour("0 255 0");
    }
    // Sent even when a step above failed; timeout's KILL after 60 seconds bounds the join if the
    // program stays.
    AskX(display.name(), "xdotool key Escape");
    session.join();
    ASSERT_TRUE(shown) << "no window\n" << played.errors;
    const std::string told = ReadAll(trace);
    EXPECT_NE(told.find(" window waits on the X connection\n"), std::string::npos) << told;
    EXPECT_TRUE(red) << "the window shows " << seen << "\n" << told;
    EXPECT_TRUE(keyed) << told;
    EXPECT_TRUE(green) << "the window shows " << seen << "\n" << told;
    EXPECT_EQ(played.status, 0) << played.errors;
}

}  // namespace
