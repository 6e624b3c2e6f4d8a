// The input script of MORVANE_SCRIPT: its events come out in time order,
// each of a kind the machine knows, with a key code 1..127 and its line
// inside the script; a bad line refuses the script.
#include <cstdlib>
#include <filesystem>

#include "tests/fuzz/fuzz_support.h"
#include "tudo/platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    static const std::string script = std::filesystem::absolute("fuzz.script").string();
    fuzz::WriteGameFile(script, data, size);
    setenv("MORVANE_SCRIPT", script.c_str(), 1);
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    for (int after : {0, 2}) {
        std::vector<tudo::platform::ScriptEvent> events;
        if (!fuzz::ReadsOrRefuses("LoadScript", [&] { events = tudo::platform::LoadScript(after); })) continue;
        for (size_t i = 0; i < events.size(); ++i) {
            const tudo::platform::ScriptEvent& e = events[i];
            fuzz::Require(i == 0 || events[i - 1].us <= e.us, "the events are not in time order");
            fuzz::Require(e.line > after && size_t(e.line) <= lines, "an event names a line outside the script");
            if (e.kind == tudo::platform::ScriptKind::Key)
                fuzz::Require(e.a >= 1 && e.a <= 127 && (e.b == 0 || e.b == 1), "a key event outside the key table");
            if (e.kind == tudo::platform::ScriptKind::Shot) fuzz::Require(!e.file.empty(), "a shot without a file");
            // Times may carry microseconds (a recorded session's do), but never
            // more than the latest millisecond a script may name.
            fuzz::Require(e.us <= 1000000000000000000ull + 999, "an event time that wrapped round");
        }
    }
    unsetenv("MORVANE_SCRIPT");
    return 0;
}
