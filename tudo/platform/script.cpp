#include "tudo/platform/script.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tudo/fatal.h"
#include "tudo/keyboard_codes.h"
#include "tudo/platform/machine.h"

namespace tudo::platform {
namespace {

enum class Kind { Key, Mouse, Shot, Stop };

struct ScriptEvent {
    uint64_t us = 0;
    Kind kind = Kind::Stop;
    int a = 0, b = 0, c = 0;
    std::string file;
};

std::vector<ScriptEvent> events;
bool applying = false;

ScriptEvent ParseLine(const std::string& line, const std::string& name, int lineNo) {
    std::istringstream in(line);
    auto bad = [&](const char* why) -> ScriptEvent {
        Fatal("script " + name + " line " + std::to_string(lineNo) + ": " + why);
    };
    long long ms;
    std::string word;
    if (!(in >> ms) || ms < 0) bad("expected a time in milliseconds");
    if (!(in >> word)) bad("expected an event");
    ScriptEvent e;
    e.us = uint64_t(ms) * 1000;
    e.kind = Kind::Stop;
    if (word == "key") {
        std::string state;
        if (!(in >> e.a >> state) || e.a < 1 || e.a > 127 || (state != "down" && state != "up"))
            bad("expected: key CODE down|up");
        e.kind = Kind::Key;
        e.b = state == "down";
    } else if (word == "mouse") {
        if (!(in >> e.a >> e.b >> e.c)) bad("expected: mouse X Y BUTTONS");
        e.kind = Kind::Mouse;
    } else if (word == "shot") {
        if (!(in >> e.file)) bad("expected: shot FILE");
        e.kind = Kind::Shot;
    } else if (word == "stop") {
        e.kind = Kind::Stop;
    } else {
        bad("unknown event");
    }
    std::string extra;
    if (in >> extra) bad("unexpected text after the event");
    return e;
}

}  // namespace

void LoadScript() {
    events.clear();
    const char* name = std::getenv("MORVANE_SCRIPT");
    if (!name || !*name) return;
    std::ifstream in(name);
    if (!in) Fatal(std::string("cannot open script ") + name);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        events.push_back(ParseLine(line, name, lineNo));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.us < y.us; });
}

void ApplyScriptUntil(uint64_t targetUs) {
    Machine& m = M();
    if (applying) return;
    applying = true;
    while (m.scriptNext < events.size() && events[m.scriptNext].us <= targetUs) {
        const ScriptEvent& e = events[m.scriptNext++];
        if (e.us > m.nowUs) m.nowUs = e.us;
        switch (e.kind) {
            case Kind::Key: DeliverKey(uint8_t(e.a), e.b, ScanCodeCharacter(e.a)); break;
            case Kind::Mouse: DeliverMouse(e.a, e.b, e.c); break;
            case Kind::Shot: WriteShot(e.file.c_str()); break;
            case Kind::Stop: RequestQuit(0); break;
        }
        if (m.quit) break;
    }
    applying = false;
}

uint64_t LastScriptEventUs() { return events.empty() ? 0 : events.back().us; }

}  // namespace tudo::platform
