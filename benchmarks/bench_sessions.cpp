#include "benchmarks/bench_sessions.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "benchmarks/bench_common.h"
#include "tudo/platform/machine.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 7;
// The sample a figure of an idle screen is the median of, and how many.
constexpr int kIdleSamples = 5;
constexpr int kIdleSampleMs = 1000;
constexpr int kIdleLeadMs = 700;
// How long the script holds each idle screen: the samples and some room.
constexpr long kIdleGapMs = kIdleLeadMs + kIdleSamples * kIdleSampleMs + 800;

struct ScriptLine {
    long ms;
    std::string event;
};

std::vector<ScriptLine> ReadRecording(const std::string& path) {
    std::vector<ScriptLine> lines;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        ScriptLine s;
        l >> s.ms;
        std::getline(l, s.event);
        if (!s.event.empty() && s.event[0] == ' ') s.event.erase(0, 1);
        if (s.event == "ask") continue;  // only a script driver answers them
        lines.push_back(s);
    }
    if (lines.empty()) Die("no events in " + path);
    return lines;
}

std::string ScriptText(const std::vector<ScriptLine>& lines) {
    std::string text;
    for (const ScriptLine& s : lines) text += std::to_string(s.ms) + " " + s.event + "\n";
    return text;
}

struct TraceLine {
    long ms;
    std::string text;
};

std::vector<TraceLine> ReadTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        lines.push_back({std::atol(line.c_str()), line.substr(blank + 1)});
    }
    return lines;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The first line at or after `from` that starts with `prefix`; -1 if none.
long FirstAt(const std::vector<TraceLine>& trace, long from, const char* prefix) {
    for (const TraceLine& t : trace)
        if (t.ms >= from && StartsWith(t.text, prefix)) return t.ms;
    return -1;
}

std::vector<std::pair<std::string, std::string>> SessionEnv(const Paths& paths, const std::string& folder,
                                                            bool window) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"MORVANE_SCRIPT", folder + "/script.txt"},
        {"MORVANE_TRACE", folder + "/trace.txt"},
        {"MORVANE_SEED", std::to_string(kSeed)},
        {"BLASTER", "A220 I5 D1 T4"},
        {"MORVANE_SOUNDFONT", paths.soundFont},
        {"MORVANE_MACHINE_FD", ""},
        {"MORVANE_DRIVER", ""},
        {"LD_PRELOAD", paths.build + "/bin/bench_peak.so"},
        {"MORVANE_BENCH_PEAK", folder + "/peak.txt"},
        {"MORVANE_VIDEO", window ? "" : "headless"},
    };
    if (window) {
        // The worst case: SDL draws and scales in software and hands the
        // frame to X as it is (not through Mesa's software OpenGL, which
        // Xvfb would offer), and the sound card plays into nothing at the
        // real rate.
        env.push_back({"SDL_RENDER_DRIVER", "software"});
        env.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
        env.push_back({"SDL_AUDIODRIVER", "disk"});
        env.push_back({"SDL_DISKAUDIOFILE", "/dev/null"});
    }
    return env;
}

// A headless run of `script` in `game`; its trace.
std::vector<TraceLine> RunHeadless(const Paths& paths, const std::string& game, const std::string& folder,
                                   const std::string& script) {
    fs::create_directories(folder);
    WriteText(folder + "/script.txt", script);
    std::error_code ec;
    fs::remove(folder + "/trace.txt", ec);
    pid_t pid = Start({paths.build + "/bin/main"}, SessionEnv(paths, folder, false), game, folder + "/output.txt");
    int status = Wait(pid);
    if (status != 0) Die("the headless session in " + folder + " ended with status " + std::to_string(status));
    return ReadTrace(folder + "/trace.txt");
}

void ReadPeaks(const std::string& file, std::map<std::string, long>& peakKb, long* mainKb) {
    std::istringstream in(ReadText(file));
    std::string name;
    long kb;
    while (in >> name >> kb) {
        if (name.rfind("bench", 0) == 0) continue;
        if (name == "main") {
            if (mainKb) *mainKb = std::max(*mainKb, kb);
            else peakKb["main, headless"] = std::max(peakKb["main, headless"], kb);
            continue;
        }
        peakKb[name] = std::max(peakKb[name], kb);
    }
}

// What the window sessions replay: the recording from the title it shows
// after its first save and quit, through Continue, the walk in the town and
// on into the first battle, with the game left idle for a while at the
// title's menu, in the town and at the first battle command box.
struct WindowPlan {
    std::string prepared;  // a game directory with that save in slot 1
    std::string script;
    long menuMs = 0, townMs = 0, battleMs = 0;  // where the idle screens begin, in the session's time
};

WindowPlan PlanWindowSessions(const Paths& paths, bool forProfile) {
    const std::vector<ScriptLine> recording = ReadRecording(paths.source + "/tests/playthrough/recording.txt");
    // The whole opening once, headless, to find the times of the second title.
    std::string game = paths.work + "/survey-game";
    CopyFolder(paths.build + "/game", game);
    std::vector<ScriptLine> first;
    for (const ScriptLine& s : recording)
        if (s.ms < 240000) first.push_back(s);
    first.push_back({240000, "stop"});
    std::vector<TraceLine> trace = RunHeadless(paths, game, paths.work + "/survey", ScriptText(first));
    long firstTitle = FirstAt(trace, 0, "title wait");
    long save = FirstAt(trace, 0, "run savegame S");
    long secondTitle = save < 0 ? -1 : FirstAt(trace, save, "title wait");
    long menu = secondTitle < 0 ? -1 : FirstAt(trace, secondTitle, "title menu");
    long roam = menu < 0 ? -1 : FirstAt(trace, menu, "run roam");
    long town = roam < 0 ? -1 : FirstAt(trace, roam, "roam at");
    long fight = town < 0 ? -1 : FirstAt(trace, town, "run fight");
    long command = fight < 0 ? -1 : FirstAt(trace, fight, "battle command");
    long fightEnd = command < 0 ? -1 : FirstAt(trace, command, "end fight");
    if (firstTitle < 0 || fightEnd < 0)
        Die("the recording no longer reaches a save, the title, Continue, the town and a battle in its first "
            "240 s: the window sessions need them (see bench/bench_sessions.cpp)");

    // The prepared game: the recording played headless up to the second
    // title, so that slot 1 holds its save.
    WindowPlan plan;
    plan.prepared = paths.work + "/prepared-game";
    CopyFolder(paths.build + "/game", plan.prepared);
    std::vector<ScriptLine> upToTitle;
    for (const ScriptLine& s : recording)
        if (s.ms < secondTitle) upToTitle.push_back(s);
    upToTitle.push_back({secondTitle, "stop"});
    RunHeadless(paths, plan.prepared, paths.work + "/prepare", ScriptText(upToTitle));
    std::error_code ec;
    fs::remove_all(plan.prepared + "/current", ec);
    fs::create_directories(plan.prepared + "/current");

    // The session: a fresh launch shows its title at `firstTitle`; the
    // recording's events after the second title move there, and each idle
    // screen holds for kIdleGapMs before the recording's next key.
    const long shift = firstTitle - secondTitle;
    // Each hold starts at the recording's first key pressed after the
    // screen appeared, so that no key is held through it.
    const long screens[] = {menu, town, command};
    long cuts[3];
    for (int i = 0; i < 3; ++i) {
        cuts[i] = -1;
        for (const ScriptLine& s : recording)
            if (s.ms > screens[i] && s.event.rfind("key ", 0) == 0 && s.event.find(" down") != std::string::npos) {
                cuts[i] = s.ms;
                break;
            }
        if (cuts[i] < 0) Die("no key after an idle screen of the recording");
    }
    auto sessionTime = [&](long ms) {
        long at = ms + shift;
        if (forProfile) return at;  // played straight through
        for (long cut : cuts)
            if (ms >= cut) at += kIdleGapMs;
        return at;
    };
    std::vector<ScriptLine> session;
    const long last = forProfile ? fightEnd : cuts[2] - 1;
    for (const ScriptLine& s : recording)
        if (s.ms > secondTitle && s.ms <= last) session.push_back({sessionTime(s.ms), s.event});
    if (forProfile) {
        session.push_back({sessionTime(fightEnd) + 300, "stop"});
        plan.script = ScriptText(session);
        return plan;
    }
    plan.menuMs = sessionTime(menu);
    plan.townMs = sessionTime(town);
    plan.battleMs = sessionTime(command);
    session.push_back({plan.battleMs + kIdleGapMs - 200, "stop"});
    plan.script = ScriptText(session);

    // The plan checked headless: the same screens at the same times.
    std::string check = paths.work + "/check-game";
    CopyFolder(plan.prepared, check);
    std::vector<TraceLine> checked = RunHeadless(paths, check, paths.work + "/check", plan.script);
    // (The retrace's phase may move a screen by a few milliseconds.)
    auto near = [&](long ms, const char* prefix) {
        long at = FirstAt(checked, ms - 100, prefix);
        return at >= 0 && at <= ms + 100;
    };
    if (!near(plan.menuMs, "title menu") || !near(plan.townMs, "roam at") || !near(plan.battleMs, "battle command"))
        Die("the window sessions' script does not replay the title, the town and the battle where the recording "
            "had them (see " + paths.work + "/check/trace.txt)");
    return plan;
}

// CPU time of each thread of a process tree on the clock of the
// scheduler, in seconds, by its /proc task folder.
std::map<std::string, double> TreeCpuByThread(const std::vector<pid_t>& pids) {
    std::map<std::string, double> seconds;
    for (pid_t pid : pids) {
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::istringstream in(ReadText(task.path().string() + "/schedstat"));
            double ns = 0;
            if (in >> ns) seconds[task.path().string()] = ns / 1e9;
        }
    }
    return seconds;
}

// Percent of a core the whole session uses over `samples` intervals. A
// thread is counted by what it used between the two looks: one that began
// in between with all it used, one that ended in between with nothing (its
// time is gone with it), so a thread that ends never makes a sample fall
// below zero.
std::vector<double> IdleSamples(pid_t session) {
    std::vector<double> out;
    for (int i = 0; i < kIdleSamples; ++i) {
        const std::vector<pid_t> before = ProcessTree(session);
        const std::map<std::string, double> cpu0 = TreeCpuByThread(before);
        const int64_t t0 = NowNs();
        SleepMs(kIdleSampleMs);
        std::vector<pid_t> after = ProcessTree(session);
        for (pid_t pid : before)
            if (std::find(after.begin(), after.end(), pid) == after.end()) after.push_back(pid);
        const std::map<std::string, double> cpu1 = TreeCpuByThread(after);
        const int64_t t1 = NowNs();
        double used = 0;
        for (const auto& [thread, seconds] : cpu1) {
            const auto was = cpu0.find(thread);
            used += std::max(0.0, seconds - (was == cpu0.end() ? 0.0 : was->second));
        }
        out.push_back(used / (double(t1 - t0) / 1e9) * 100);
    }
    return out;
}

// The session's machine, read only, through the creator's descriptor.
const tudo::platform::Machine* MapMachine(pid_t creator) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(creator) + "/fd", ec)) {
        std::error_code lec;
        std::string target = fs::read_symlink(fd.path(), lec).string();
        if (target.find("morvane-machine") == std::string::npos) continue;
        int h = open(fd.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (h < 0) return nullptr;
        void* p = mmap(nullptr, sizeof(tudo::platform::Machine), PROT_READ, MAP_SHARED, h, 0);
        close(h);
        return p == MAP_FAILED ? nullptr : static_cast<const tudo::platform::Machine*>(p);
    }
    return nullptr;
}

pid_t ChildNamed(pid_t session, const std::string& name) {
    for (pid_t p : ProcessTree(session))
        if (p != session && ProcessName(p) == name) return p;
    return 0;
}

struct OneSession {
    std::vector<double> menu, town, battle;
    double roamToFightMs = -1;
    std::map<std::string, long> peakKb;
    long mainKb = 0;
    std::string failure;
};

// Waits (in real time) until the trace has a line at or after `ms` that
// starts with `prefix`; false if the session ended or took too long.
bool WaitForTrace(const std::string& trace, long ms, const char* prefix, pid_t session, int timeoutMs) {
    int64_t until = NowNs() + int64_t(timeoutMs) * 1000000;
    while (NowNs() < until) {
        if (FirstAt(ReadTrace(trace), ms, prefix) >= 0) return true;
        if (kill(session, 0) != 0) return false;
        SleepMs(5);
    }
    return false;
}

OneSession PlayWindowSession(const Paths& paths, const WindowPlan& plan, int index, bool music) {
    OneSession out;
    std::string folder = paths.work + "/window-" + std::to_string(index);
    std::string game = folder + "/game";
    CopyFolder(plan.prepared, game);
    // language, sound effects, music, speed, spare
    WriteText(game + "/options.dat", std::string("0\r\n1\r\n") + (music ? "1" : "0") + "\r\n0\r\n0\r\n");
    WriteText(folder + "/script.txt", plan.script);
    std::error_code ec;
    fs::remove(folder + "/trace.txt", ec);
    fs::remove(folder + "/peak.txt", ec);
    const std::string trace = folder + "/trace.txt";
    pid_t session = Start({paths.build + "/bin/main"}, SessionEnv(paths, folder, true), game, folder + "/output.txt");
    auto fail = [&](const std::string& why) {
        out.failure = why + " (window session " + std::to_string(index) + ", see " + folder + ")";
        kill(session, SIGTERM);
        Wait(session);
        return out;
    };
    const int slack = 60000;
    if (!WaitForTrace(trace, 0, "title menu", session, int(plan.menuMs) + slack)) return fail("no title menu");
    SleepMs(kIdleLeadMs);
    out.menu = IdleSamples(session);
    if (!WaitForTrace(trace, plan.menuMs, "run roam", session, slack)) return fail("no roam");
    pid_t roam = 0;
    for (int i = 0; i < 2000 && !roam; ++i, SleepMs(1)) roam = ChildNamed(session, "roam");
    int roamExit = roam ? int(syscall(SYS_pidfd_open, roam, 0)) : -1;
    if (roamExit < 0) return fail("cannot watch roam");
    if (!WaitForTrace(trace, plan.townMs - 100, "roam at", session, slack)) return fail("no town");
    SleepMs(kIdleLeadMs);
    out.town = IdleSamples(session);

    // roam ends -> fight's first frame: the moment roam's process is gone,
    // then the first frame published after it that differs from roam's last.
    const tudo::platform::Machine* m = MapMachine(session);
    if (!m) return fail("cannot read the session's machine");
    pollfd p{roamExit, POLLIN, 0};
    if (poll(&p, 1, slack) != 1) return fail("roam did not end");
    int64_t t0 = NowNs();
    const volatile uint64_t* seq = &m->frameSeq;
    uint64_t seen = *seq;
    static thread_local uint8_t last[64000];
    std::memcpy(last, m->frameScreen, sizeof last);
    int64_t t1 = 0;
    while (NowNs() - t0 < 2000000000ll) {
        if (*seq != seen) {
            seen = *seq;
            if (std::memcmp(last, m->frameScreen, sizeof last) != 0) {
                t1 = NowNs();
                break;
            }
        }
    }
    close(roamExit);
    munmap(const_cast<tudo::platform::Machine*>(m), sizeof(tudo::platform::Machine));
    if (!t1) return fail("fight showed nothing new within 2 s");
    out.roamToFightMs = double(t1 - t0) / 1e6;

    if (!WaitForTrace(trace, plan.battleMs - 100, "battle command", session, slack))
        return fail("no battle command box");
    SleepMs(kIdleLeadMs);
    out.battle = IdleSamples(session);
    int status = Wait(session);
    if (status != 0) return fail("the session ended with status " + std::to_string(status));
    ReadPeaks(folder + "/peak.txt", out.peakKb, &out.mainKb);
    return out;
}

}  // namespace

SessionFigures WindowSessions(const Paths& paths, int count, int musicCount) {
    WindowPlan plan = PlanWindowSessions(paths, false);
    std::vector<OneSession> results(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    // Started a few seconds apart, so that no two change programs at once.
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] { results[size_t(i)] = PlayWindowSession(paths, plan, i + 1, i >= count - musicCount); });
        SleepMs(3000);
    }
    for (std::thread& t : threads) t.join();
    SessionFigures f;
    for (int i = 0; i < count; ++i) {
        const OneSession& r = results[size_t(i)];
        if (!r.failure.empty()) Die(r.failure);
        bool music = i >= count - musicCount;
        if (!music) {
            f.menuIdle.insert(f.menuIdle.end(), r.menu.begin(), r.menu.end());
            f.townIdle.insert(f.townIdle.end(), r.town.begin(), r.town.end());
            f.battleIdle.insert(f.battleIdle.end(), r.battle.begin(), r.battle.end());
        } else {
            f.battleMusic.insert(f.battleMusic.end(), r.battle.begin(), r.battle.end());
        }
        f.peakMainWindowKb = std::max(f.peakMainWindowKb, r.mainKb);
        f.roamToFightMs.push_back(r.roamToFightMs);
        for (const auto& [name, kb] : r.peakKb) f.peakKb[name] = std::max(f.peakKb[name], kb);
    }
    return f;
}

void WriteProfilePlan(const Paths& paths, const std::string& folder) {
    WindowPlan plan = PlanWindowSessions(paths, true);
    CopyFolder(plan.prepared, folder + "/game");
    WriteText(folder + "/script.txt", plan.script);
}

std::vector<double> HeadlessSpeed(const Paths& paths, int runs, std::map<std::string, long>& peakKb) {
    // The recording's first 40 minutes of game time: the opening, the
    // town, the forest, the mine, shops, inns, saves and battles.
    constexpr long kUpToMs = 2400000;
    std::vector<ScriptLine> part;
    for (const ScriptLine& s : ReadRecording(paths.source + "/tests/playthrough/recording.txt"))
        if (s.ms < kUpToMs) part.push_back(s);
    part.push_back({kUpToMs, "stop"});
    const std::string script = ScriptText(part);
    std::vector<double> ratios;
    for (int i = 1; i <= runs; ++i) {
        std::string folder = paths.work + "/headless-" + std::to_string(i);
        std::string game = folder + "/game";
        CopyFolder(paths.build + "/game", game);
        WriteText(folder + "/script.txt", script);
        std::error_code ec;
        fs::remove(folder + "/peak.txt", ec);
        auto env = SessionEnv(paths, folder, false);
        for (auto& [name, value] : env)
            if (name == "MORVANE_TRACE") value.clear();  // the trace's own writes are not the game's
        int64_t t0 = NowNs();
        pid_t pid = Start({paths.build + "/bin/main"}, env, game, folder + "/output.txt");
        int status = Wait(pid);
        int64_t t1 = NowNs();
        if (status != 0) Die("the headless replay in " + folder + " ended with status " + std::to_string(status));
        ratios.push_back(double(kUpToMs) / (double(t1 - t0) / 1e6));
        ReadPeaks(folder + "/peak.txt", peakKb, nullptr);
    }
    return ratios;
}

}  // namespace bench
