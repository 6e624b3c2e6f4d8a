// One way to stop a program over a missing or damaged file.
#pragma once
#include <stdexcept>
#include <string>

#include "tudo/platform/failure.h"

namespace tudo {

// Thrown by Fatal; each program's main catches it, traces and prints the
// message, puts the machine back and exits with status 1.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when the session ends (the window was closed or a script said
// "stop"): every program unwinds and exits at once, writing nothing.
using SessionEnd = platform::SessionEnd;

[[noreturn]] void Fatal(const std::string& message);

}  // namespace tudo
