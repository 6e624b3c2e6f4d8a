/*
 * Moves the process into a private copy of the game, feeds it input files there, and checks the
 * machine's memory after a reader has run. The first EnterScratchGame call does the copying and
 * must come before WriteGameFile, whose relative paths resolve in the copy; later calls only renew
 * a machine that has run long. Checks that fail end in Broken, which aborts, so a finding stops
 * the process at once.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tudo/platform/machine.h"
#include "tudo/platform/testing.h"
#include "tudo/video.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Empty until the first EnterScratchGame has made the folder; afterwards it also marks the setup
// as done.
std::string scratch;
// 300 seconds in microseconds, 300000000; the product is taken in 64 bits.
constexpr uint64_t kMachineTimeUs = 300ull * 1000000;

void RemoveScratch() {
    // Runs at exit, where a thrown error would end the process, so the result goes into ec and is
    // ignored.
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
}

}  // namespace

void EnterScratchGame() {
    // A headless machine ends the session once its time has run far past
    // the script; the runs of a target add up, so a fresh machine takes
    // over long before that.
    if (!scratch.empty()) {
        if (tudo::platform::NowUs() > kMachineTimeUs) {
            tudo::platform::ResetMachineForTest();
            tudo::SetMode13h();
        }
        return;
    }
    const char* game = std::getenv("MORVANE_GAME");
    const fs::path from = game && *game ? fs::path(game) : fs::path(MORVANE_FUZZ_GAME);
    if (!fs::is_directory(from / "data")) {
        std::fprintf(stderr, "fuzz: no built game directory at %s (set MORVANE_GAME)\n", from.c_str());
        std::abort();
    }
    // mkdtemp fills in the six X's in place, so the name has to be a writable string and not a
    // temporary.
    std::string tmpl = (fs::temp_directory_path() / "morvane-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    scratch = tmpl;
    std::atexit(RemoveScratch);
    fs::copy(from, scratch, fs::copy_options::recursive);
    // The source's current folder may hold files of its own; dropping it whole gives each process
    // the same start.
    fs::remove_all(fs::path(scratch) / "current");
    fs::create_directories(fs::path(scratch) / "current");
    fs::current_path(scratch);
    // A target runs without a window, a script, a trace or a sound card
    // unless it sets one up itself.
    setenv("MORVANE_VIDEO", "headless", 1);
    for (const char* name : {"MORVANE_SCRIPT", "MORVANE_TRACE", "MORVANE_DRIVER", "MORVANE_MACHINE_FD", "BLASTER"})
        unsetenv(name);
    tudo::platform::ResetMachineForTest();
    tudo::SetMode13h();
}

void WriteGameFile(const std::string& hostPath, const uint8_t* data, size_t size) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // A failed open also leaves the stream in a failed state, so this one test covers it as well.
    if (!out) Broken("could not write " + hostPath + " in the scratch game");
}

void WriteGameFile(const std::string& hostPath, const std::string& text) {
    WriteGameFile(hostPath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

void RequireMachineInRange(const std::string& after) {
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        for (int16_t v : {e.red, e.green, e.blue})
            Require(v >= 0 && v <= 63, after + ": DAC entry " + std::to_string(i) + " holds " + std::to_string(v));
        for (int16_t v : {tudo::targetPalette.red[i], tudo::targetPalette.green[i], tudo::targetPalette.blue[i]})
            Require(v >= 0 && v <= 63,
                    after + ": the colour fades return to, entry " + std::to_string(i) + ", holds " + std::to_string(v));
    }
    const tudo::platform::Machine& m = tudo::platform::M();
    Require(m.magic == tudo::platform::kMachineMagic, after + ": the machine's header was overwritten");
    // 768 is 256 entries of three components.
    for (int i = 0; i < 768; ++i)
        Require(m.dac[i] <= 63, after + ": the byte " + std::to_string(i) + " behind the screen holds " +
                                    std::to_string(m.dac[i]));
    Require(m.mode13 <= 1, after + ": the mode flag behind the screen was overwritten");
}

GuardedBuffer::GuardedBuffer(size_t room) : bytes_(room + 2 * kGuard, kGuardByte), room_(room) {}

void GuardedBuffer::RequireGuards(const std::string& after) const {
    // Walks both zones together: i counts from the block's start and from the first byte after the
    // room.
    for (size_t i = 0; i < kGuard; ++i) {
        Require(bytes_[i] == kGuardByte, after + ": a byte before the buffer was written");
        Require(bytes_[kGuard + room_ + i] == kGuardByte, after + ": a byte past the buffer was written");
    }
}

}  // namespace fuzz
