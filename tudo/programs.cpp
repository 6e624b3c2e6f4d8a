/*
 * Runs another program from the running executable's own folder and waits for it, tracing its
 * start and end. A request to end the session limits the wait, and once the child is gone it
 * leaves as a SessionEnd exception, which RunGameProgram turns into the exit status.
 */
#include "tudo/programs.h"

#include <algorithm>

#include "tudo/fatal.h"
#include "tudo/platform/error_box.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/spawn.h"
#include "tudo/platform/trace.h"

namespace tudo {
namespace {

// A child still running this long after the window was closed is stopped.
constexpr int64_t kQuitGraceMs = 700;

// The name is joined to the executable's folder, so a separator or a dot name would lead
// elsewhere: "roam" passes, "../roam" does not.
bool PlainProgramName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// How much longer the child may run: without end until the session is
// asked to end, then until the grace is over.
int64_t MsUntilStop() {
    if (!platform::QuitRequested()) return -1;
    // The extra 1 lets the full grace pass before zero is reached: 200 ms after the request leaves
    // 501, 700 leaves 1, 701 or more leaves 0.
    return std::max<int64_t>(0, kQuitGraceMs + 1 - platform::QuitAgeMs());
}

}  // namespace

ChildEnd RunChildProgram(const std::vector<std::string>& args) {
    if (args.empty() || !PlainProgramName(args[0])) Fatal("bad program name to run");
    std::string line = "run";
    for (const std::string& a : args) line += " " + a;
    Trace(line);

    std::string folder;
    if (!platform::ExecutableFolder(folder)) Fatal("cannot find the folder of the running program");
    platform::M();  // the child attaches to this machine
    platform::ChildExit exit;
    std::string why;
    if (!platform::RunHostProgram(folder + "/" + args[0], args, platform::QuitWakeFd(), MsUntilStop, exit, why))
        Fatal("cannot start " + args[0] + ": " + why);
    ChildEnd end{exit.status, exit.signal};
    Trace("end " + args[0] + " " + std::to_string(end.status) +
          (end.signal != 0 ? " signal " + std::to_string(end.signal) : std::string()));
    // Thrown even when the child ended normally, so the caller's next steps do not run; the trace
    // above is already written.
    if (platform::QuitRequested()) throw SessionEnd{platform::M().quitStatus};
    return end;
}

int RunProgram(const std::vector<std::string>& args) { return RunChildProgram(args).status; }

std::string DescribeChildEnd(const ChildEnd& end) {
    // Tested first because a signal also sets the status: signal 15 gives 143, which would
    // otherwise read as an error status.
    if (end.signal != 0) {
        std::string name = platform::SignalName(end.signal);
        return "was stopped by signal " + std::to_string(end.signal) + (name.empty() ? "" : " (" + name + ")");
    }
    if (end.status == kProgramCannotStart) return "could not be started";
    if (end.status == 0) return "ended normally";
    return "ended with error status " + std::to_string(end.status);
}

void ShowErrorToPlayer(const std::string& message) { platform::ShowErrorBox(message); }

void Trace(const std::string& event) {
    if (platform::Tracing()) platform::WriteTrace(platform::NowUs(), event);
}

}  // namespace tudo
