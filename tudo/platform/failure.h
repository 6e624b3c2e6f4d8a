// How the platform says that something below the game went wrong. It calls
// nothing above itself: each program's main reports a Failure as it
// reports a damaged file, and unwinds on SessionEnd.
#pragma once
#include <stdexcept>
#include <string>

namespace tudo::platform {

// The machine could not be made, the window could not open, a script line
// is bad or a shot could not be written.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& message) { throw Failure(message); }

// Thrown when the session ends (the window was closed or a script said
// "stop"): every program unwinds and exits at once, writing nothing.
struct SessionEnd {
    int status = 0;
};

}  // namespace tudo::platform
