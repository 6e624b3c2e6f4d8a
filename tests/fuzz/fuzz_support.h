// What every fuzz target shares: a scratch copy of the built game directory
// made the working directory, the input written as one of its files, and the
// checks that must hold whatever the bytes were.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tudo/fatal.h"
#include "tudo/platform/failure.h"

namespace fuzz {

// Once per process: copies the built game directory (MORVANE_GAME, else the
// one of this build folder) to a fresh folder under the temporary folder,
// with current\ empty, makes it the working directory and starts a headless
// machine there. The folder goes when the process exits.
void EnterScratchGame();

// Writes the bytes as a file of the scratch game, by host path ("map/fz.dat").
void WriteGameFile(const std::string& hostPath, const uint8_t* data, size_t size);
void WriteGameFile(const std::string& hostPath, const std::string& text);

// Stops the run as a finding, naming what did not hold.
[[noreturn]] void Broken(const std::string& what);
inline void Require(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

// Runs a reader: true when it returned, false when it refused the bytes the
// way the game refuses a damaged file (FatalError, or the platform's Failure
// for what the platform reads). Anything else it throws is a finding.
template <class Body>
bool ReadsOrRefuses(const char* what, Body body) {
    try {
        body();
        return true;
    } catch (const tudo::FatalError&) {
        return false;
    } catch (const tudo::platform::Failure&) {
        return false;
    } catch (const std::exception& e) {
        Broken(std::string(what) + " threw " + e.what() + " instead of refusing the file");
    } catch (...) {
        Broken(std::string(what) + " threw something other than a refusal");
    }
}

// The colour table (the DAC and the colours fades go back to) holds 0..63
// everywhere, and the bytes of the machine right behind the screen are
// still what they must be: a write past the screen's end lands there.
void RequireMachineInRange(const std::string& after);

// A block of `room` bytes between two guard zones; a reader that writes
// outside its room changes a guard.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t room);
    uint8_t* data() { return bytes_.data() + kGuard; }
    size_t room() const { return room_; }
    void RequireGuards(const std::string& after) const;

private:
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xA5;
    std::vector<uint8_t> bytes_;
    size_t room_;
};

}  // namespace fuzz
