/*
 * Turns the script file into a list of events ordered by time. LoadScript reads the whole file,
 * cuts it into lines, drops comments and blank lines, and passes each remaining line to ParseLine,
 * which uses ReadTime for the first word. Errors go to Fail, which does not return, so a bad line
 * ends the load and no partial list comes back. No state is kept between calls: a later call reads
 * the file again, and `afterLine` makes it parse only the lines added since.
 */
#include "tudo/platform/script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tudo/platform/failure.h"
#include "tudo/platform/host_read.h"
#include "tudo/platform/host_limits.h"

namespace tudo::platform {
namespace {

// In microseconds this is 10^18, well inside the 1.8 * 10^19 that 64 unsigned bits hold.
constexpr long long kLatestMs = 1000000000000000LL;  // about 31 700 years

// "MS" or "MS.F" with one to three decimals: whole milliseconds and the
// microseconds after them.
bool ReadTime(const std::string& text, long long& ms, int& us) {
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    // Eighteen digits always fit a long long, so stoll cannot throw; the digit check also refuses
    // signs and exponents.
    if (whole.empty() || whole.size() > 18 || whole.find_first_not_of("0123456789") != std::string::npos) return false;
    ms = std::stoll(whole);
    us = 0;
    if (dot == std::string::npos) return true;
    const std::string part = text.substr(dot + 1);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    us = std::stoi(part);
    // Pads to three decimals: "12.5" gives 5, then 50, then 500 microseconds, while "12.05" gives
    // 50.
    for (size_t i = part.size(); i < 3; ++i) us *= 10;
    return true;
}

ScriptEvent ParseLine(const std::string& line, const std::string& name, int lineNo) {
    std::istringstream in(line);
    // Has no return statement because Fail never comes back; the code after each check relies on
    // that and takes the values as good.
    auto bad = [&](const char* why) -> ScriptEvent {
        Fail("script " + name + " line " + std::to_string(lineNo) + ": " + why);
    };
    std::string time, word;
    in >> time;
    long long ms = 0;
    int fraction = 0;
    if (!ReadTime(time, ms, fraction)) bad("expected a time in milliseconds");
    // Machine time counts microseconds in 64 bits: a time past what it
    // holds (with room for the sums made of it) would wrap round to the
    // start of the session.
    if (ms > kLatestMs) bad("the time is beyond any session");
    if (!(in >> word)) bad("expected an event");
    ScriptEvent e;
    // "1234.567" becomes 1234567.
    e.us = uint64_t(ms) * 1000 + uint64_t(fraction);
    e.kind = ScriptKind::Stop;
    if (word == "key") {
        std::string state;
        if (!(in >> e.a >> state) || e.a < 1 || e.a > 127 || (state != "down" && state != "up"))
            bad("expected: key CODE down|up");
        e.kind = ScriptKind::Key;
        e.b = state == "down";
    } else if (word == "mouse") {
        if (!(in >> e.a >> e.b >> e.c)) bad("expected: mouse X Y BUTTONS");
        e.kind = ScriptKind::Mouse;
    } else if (word == "shot") {
        // The name ends at the first blank, and LoadScript has already cut the line at "#", so
        // neither can be part of a file name.
        if (!(in >> e.file)) bad("expected: shot FILE");
        e.kind = ScriptKind::Shot;
    } else if (word == "stop") {
        e.kind = ScriptKind::Stop;
    } else if (word == "ask") {
        e.kind = ScriptKind::Ask;
    } else if (word == "clock" || word == "seed") {
        // Read as a signed 64-bit number so that a negative value or a seed above 32 bits is seen
        // and refused, not wrapped.
        long long value;
        const bool clock = word == "clock";
        if (!(in >> value) || value < 0 || (clock ? value > kLatestMs : value > 0xFFFFFFFFll))
            bad(clock ? "expected: clock MICROSECONDS" : "expected: seed NUMBER (0 to 4294967295)");
        e.kind = clock ? ScriptKind::Clock : ScriptKind::Seed;
        e.value = uint64_t(value);
    } else {
        bad("unknown event");
    }
    std::string extra;
    if (in >> extra) bad("unexpected text after the event");
    e.line = lineNo;
    return e;
}

}  // namespace

std::string ScriptName() {
    const char* name = std::getenv("MORVANE_SCRIPT");
    return name ? name : "";
}

// The script is read whole, within the bounds of host_limits.h, so that a
// device or a runaway file (MORVANE_SCRIPT=/dev/zero) is refused at once
// instead of growing the reader.
std::vector<ScriptEvent> LoadScript(int afterLine) {
    std::vector<ScriptEvent> events;
    const std::string name = ScriptName();
    if (name.empty()) return events;
    std::vector<uint8_t> bytes;
    int64_t size = 0;
    std::string why;
    // The cases without a break do not fall through, since Fail does not return.
    switch (ReadHostFile(name, kScriptReadLimit, bytes, size, why)) {
        case HostRead::Done:
            break;
        case HostRead::Missing:
            Fail("cannot open script " + name + ": " + why);
        case HostRead::Folder:
            Fail("script " + name + " is a folder, not a file");
        case HostRead::NotPlainFile:
            Fail("script " + name + " is not a plain file");
        case HostRead::TooLarge:
            Fail("script " + name + " is larger than " + std::to_string(kScriptReadLimit) + " bytes");
        case HostRead::Failed:
            Fail("cannot read script " + name + ": " + why);
    }
    size_t begin = 0;
    // Counts skipped, blank and comment lines too, so the number in a message or in
    // ScriptEvent::line is the one an editor shows.
    for (int lineNo = 1; begin < bytes.size(); ++lineNo) {
        size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        if (end - begin > kLineReadLimit)
            Fail("script " + name + " line " + std::to_string(lineNo) + " is longer than " +
                 std::to_string(kLineReadLimit) + " bytes");
        std::string line(bytes.begin() + long(begin), bytes.begin() + long(end));
        // Steps over the newline; after a last line without one, `begin` passes the size and the
        // loop ends.
        begin = end + 1;
        if (lineNo <= afterLine) continue;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // Counting "\r" as blank lets empty lines with Windows line ends pass.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        events.push_back(ParseLine(line, name, lineNo));
    }
    // Must be stable: a key's down and up at the same time would otherwise be free to swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.us < y.us; });
    return events;
}

}  // namespace tudo::platform
