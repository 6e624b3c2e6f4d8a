#include "tudo/platform/machine.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tudo/platform/default_palette.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/recorder.h"
#include "tudo/platform/scan_codes.h"
#include "tudo/platform/script.h"
#include "tudo/platform/script_driver.h"
#include "tudo/platform/shot.h"
#include "tudo/platform/testing.h"
#include "tudo/platform/trace.h"

namespace tudo::platform {
namespace {

Machine* machine = nullptr;
int machineFd = -1;
// The machine's quit and frame eventfds as this process holds them; -1 when
// it has none.
int quitWakeFd = -1;
int frameWakeFd = -1;
bool creator = false;
bool forceHeadless = false;
bool forceWindow = false;  // a test's window-mode machine
uint64_t generation = 0;

// The events of the input script; the machine's scriptNext says how many
// have been applied, across all programs of the session.
std::vector<ScriptEvent> scriptEvents;
bool applyingScript = false;
// The machine's scriptLoads when this program last read the script, and
// the last line it held then: lines below it are the driver's additions.
uint32_t scriptLoadsSeen = 0;
int scriptLastLine = 0;

// A polling loop sleeps only once machine time has run a retrace ahead of
// real time, so a loop that spins on a key wakes no more often than one
// that waits for each retrace, and sees the input no later.
constexpr int64_t kPollSlackUs = 1000000 / kRetraceHz;
// Real time that is this far ahead of machine time (a long computation, a
// stopped process) is let go, so the game does not race to catch up.
constexpr int64_t kMaxLagUs = 100000;
// A headless session whose script has run out ends this long after the last
// event, so a run waiting for input that never comes cannot hang a test.
constexpr uint64_t kHeadlessGraceUs = 600ull * 1000000;

int64_t MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint64_t TimeOfDayUs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local;
    localtime_r(&secs, &local);
    return (uint64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000000 + ts.tv_nsec / 1000;
}

void InitMachine(Machine& m, bool windowMode) {
    std::memset(&m, 0, sizeof m);
    m.magic = kMachineMagic;
    m.size = sizeof(Machine);
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&m.lock, &ma);
    pthread_mutexattr_destroy(&ma);
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&m.frameCond, &ca);
    pthread_cond_init(&m.audioCond, &ca);
    pthread_condattr_destroy(&ca);
    m.windowMode = windowMode;
    m.quitWakeFd = -1;
    m.frameWakeFd = -1;
    m.recordFd = -1;
    m.realStartNs = MonotonicNs();
    // Headless runs start the BIOS clock at a fixed count that is not 0;
    // windowed runs at the time of day, as the BIOS did.
    m.tickBaseUs = windowMode ? TimeOfDayUs() : 3600ull * 1000000;
    m.rangeX2 = 319;
    m.rangeY2 = 199;
    m.mouseX = m.seenMouseX = 160;
    m.mouseY = m.seenMouseY = 100;
    DefaultPalette(m.dac);
    std::memcpy(m.frameDac, m.dac, sizeof m.dac);
}

// An eventfd the first program made, by its number there: this process's
// only if that number is still an eventfd here (a program started with the
// variable copied may hold another file under that number); else -1.
int InheritedEventFd(int32_t fd) {
    if (fd < 0) return -1;
    char link[64];
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(fdPath.c_str(), link, sizeof link - 1);
    return n > 0 && std::string(link, size_t(n)) == "anon_inode:[eventfd]" ? fd : -1;
}

bool AttachInherited() {
    const char* fdText = std::getenv("MORVANE_MACHINE_FD");
    if (!fdText || !*fdText) return false;
    char* end = nullptr;
    long fd = std::strtol(fdText, &end, 10);
    if (*end || fd < 0) return false;
    struct stat st;
    if (fstat(int(fd), &st) != 0 || st.st_size != off_t(sizeof(Machine))) return false;
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, int(fd), 0);
    if (p == MAP_FAILED) return false;
    auto* m = static_cast<Machine*>(p);
    if (m->magic != kMachineMagic || m->size != sizeof(Machine)) {
        munmap(p, sizeof(Machine));
        return false;
    }
    machine = m;
    machineFd = int(fd);
    creator = false;
    quitWakeFd = InheritedEventFd(m->quitWakeFd);
    frameWakeFd = InheritedEventFd(m->frameWakeFd);
    AttachRecording(RecordFile{m->recordFd, m->recordDevice, m->recordInode});
    return true;
}

// The first program's end. A quit asked for that no poll took (a program
// ended on its own just after the window closed) goes just after the last
// time the programs reached, where a replay takes it at its next poll.
void EndRecording() {
    if (!Recording() || !machine || !creator) return;
    if (machine->quit && !machine->quitTaken) {
        ScriptEvent stop;
        stop.us = machine->nowUs + 1;
        stop.kind = ScriptKind::Stop;
        try {
            Record(ScriptLine(stop));
        } catch (const Failure&) {
        }
    }
    CloseRecording();
    machine->recordFd = -1;
}

void CreateMachine() {
    const char* video = std::getenv("MORVANE_VIDEO");
    bool windowMode = forceWindow || (!forceHeadless && !(video && std::strcmp(video, "headless") == 0));
    int fd = memfd_create("morvane-machine", 0);  // inherited by every child
    if (fd < 0) Fail(std::string("cannot make the session's machine: ") + std::strerror(errno));
    if (ftruncate(fd, sizeof(Machine)) != 0) Fail("cannot size the session's machine");
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) Fail("cannot map the session's machine");
    machine = static_cast<Machine*>(p);
    machineFd = fd;
    creator = true;
    InitMachine(*machine, windowMode);
    // Inherited by every child, as the machine is.
    quitWakeFd = eventfd(0, EFD_NONBLOCK);
    machine->quitWakeFd = quitWakeFd;
    // The programs wake the window with it themselves, wherever they run.
    frameWakeFd = windowMode ? eventfd(0, EFD_NONBLOCK) : -1;
    machine->frameWakeFd = frameWakeFd;
    setenv("MORVANE_MACHINE_FD", std::to_string(fd).c_str(), 1);
    const RecordFile record = StartRecording();
    machine->recordFd = record.fd;
    machine->recordDevice = record.device;
    machine->recordInode = record.inode;
    if (record.fd >= 0) {
        static bool endsAtExit = false;
        if (!endsAtExit) std::atexit(EndRecording);
        endsAtExit = true;
    }
}

void LockMachine(Machine& m) {
    if (pthread_mutex_lock(&m.lock) == EOWNERDEAD) pthread_mutex_consistent(&m.lock);
}

// The frame the window shows becomes the screen as it is now; the lock is
// held. True when that is a new frame, which the caller then wakes the
// window for once it has let the lock go, so that the window does not wake
// only to wait for the lock.
bool PublishHeld(Machine& m) {
    if (std::memcmp(m.frameScreen, m.screen, sizeof m.screen) == 0 &&
        std::memcmp(m.frameDac, m.dac, sizeof m.dac) == 0)
        return false;
    std::memcpy(m.frameScreen, m.screen, sizeof m.screen);
    std::memcpy(m.frameDac, m.dac, sizeof m.dac);
    ++m.frameSeq;
    pthread_cond_broadcast(&m.frameCond);
    return true;
}

// Publishes the frame and sleeps until real time has reached machine time,
// or the session is asked to end: one hold of the lock and one system call
// (a futex wait on the machine's wake word with the deadline), so a
// retrace wait is one wake-up at its deadline and nothing in between.
void PublishAndCatchUp(Machine& m) {
    bool published;
    {
        MachineLock hold;
        published = PublishHeld(m);
    }
    if (published) WakeFrameWatcher();
    for (;;) {
        const uint32_t word = __atomic_load_n(&m.wakeWord, __ATOMIC_ACQUIRE);
        const int64_t nowNs = MonotonicNs();
        const int64_t aheadUs = int64_t(m.nowUs) - (nowNs - m.realStartNs) / 1000;
        m.realStartNs = RealStartAfterLag(m.realStartNs, aheadUs);
        if (aheadUs <= 0 || __atomic_load_n(&m.quit, __ATOMIC_ACQUIRE)) return;
        const int64_t untilNs = m.realStartNs + int64_t(m.nowUs) * 1000;
        const timespec until{time_t(untilNs / 1000000000), long(untilNs % 1000000000)};
        // Shared, not private: the word lives in the session's memory, and
        // the quit comes from another process as often as from this one.
        syscall(SYS_futex, &m.wakeWord, FUTEX_WAIT_BITSET, word, &until, nullptr, FUTEX_BITSET_MATCH_ANY);
    }
}

// The programs' side of the input, under the lock.
void KeyHeld(Machine& m, uint8_t code, bool down, uint16_t character) {
    if (m.held[code] == uint8_t(down)) return;  // a key repeat
    m.held[code] = down;
    if (m.handlerInstalled) {
        uint32_t next = (m.keyHead + 1) % kKeyRingSize;
        if (next == m.keyTail) return;  // the program has stopped reading
        m.keyRing[m.keyHead] = KeyEvent{code, uint8_t(down)};
        m.keyHead = next;
    } else if (down && m.typedCount < kTypedKeySize) {
        m.typed[(m.typedHead + m.typedCount) % kTypedKeySize] = uint16_t(code << 8 | (character & 0xFF));
        ++m.typedCount;
    }
}

void MouseHeld(Machine& m, int32_t x, int32_t y, int32_t buttons) {
    if (int32_t pressed = buttons & ~m.seenMouseButtons) {
        m.mouseClicks |= pressed;
        m.clickSeen = 0;
    }
    m.seenMouseX = x;
    m.seenMouseY = y;
    m.seenMouseButtons = buttons;
}

ScriptEvent KeyLine(uint64_t us, uint8_t code, bool down) {
    ScriptEvent e;
    e.us = us;
    e.kind = ScriptKind::Key;
    e.a = code;
    e.b = down;
    return e;
}

ScriptEvent MouseLine(uint64_t us, int32_t x, int32_t y, int32_t buttons) {
    ScriptEvent e;
    e.us = us;
    e.kind = ScriptKind::Mouse;
    e.a = x;
    e.b = y;
    e.c = buttons;
    return e;
}

// The window's input since the last poll becomes the programs' now, at
// this poll's machine time, and goes into the recording there.
void TakeDelivered(Machine& m) {
    if (__atomic_load_n(&m.deliveredCount, __ATOMIC_ACQUIRE) == 0) return;
    std::string lines;
    {
        MachineLock hold;
        for (uint32_t i = 0; i < m.deliveredCount; ++i) {
            const DeliveredInput& d = m.delivered[i];
            if (d.isMouse) {
                MouseHeld(m, d.x, d.y, d.buttons);
                if (Recording()) lines += ScriptLine(MouseLine(m.nowUs, d.x, d.y, d.buttons));
            } else {
                KeyHeld(m, d.code, d.down, d.character);
                if (Recording()) lines += ScriptLine(KeyLine(m.nowUs, d.code, d.down));
            }
        }
        m.deliveredCount = 0;
    }
    Record(lines);
}

// Ends the session from within the programs (the script's stop, a headless
// run past its script): asked and taken at once.
void TakeQuit(int status) {
    Machine& m = *machine;
    MachineLock hold;
    if (!m.quit) {
        m.quit = 1;
        m.quitStatus = status;
        m.quitRealNs = MonotonicNs();
        pthread_cond_broadcast(&m.frameCond);
        WakeQuitWatchers();
    }
    m.quitTaken = 1;
}

uint64_t LastScriptEventUs() { return scriptEvents.empty() ? 0 : scriptEvents.back().us; }

void ReadScript() {
    scriptEvents = LoadScript();
    scriptLastLine = 0;
    for (const ScriptEvent& e : scriptEvents) scriptLastLine = std::max(scriptLastLine, e.line);
    scriptLoadsSeen = machine->scriptLoads;
}

// A recorded session's start, for the machine that replays it: the BIOS
// clock where it stood, and its seed unless MORVANE_SEED gives one.
void StartAsScripted(Machine& m) {
    for (const ScriptEvent& e : scriptEvents) {
        if (e.kind == ScriptKind::Clock) m.tickBaseUs = e.value;
        const char* seed = std::getenv("MORVANE_SEED");
        if (e.kind == ScriptKind::Seed && !(seed && *seed)) setenv("MORVANE_SEED", std::to_string(e.value).c_str(), 1);
    }
}

// After the driver's "go": the lines the driver added. They must not lie
// before the ask they answer, or a replay would apply them at another
// moment than the driven session did; so the events applied so far keep
// their places, and the rest are put in time order again.
void ReadScriptAfterAsk(uint64_t askUs) {
    std::vector<ScriptEvent> added = LoadScript(scriptLastLine);
    for (const ScriptEvent& e : added) {
        if (e.us < askUs)
            Fail("script " + ScriptName() + " line " + std::to_string(e.line) + ": the driver added an event at " +
                 std::to_string(e.us / 1000) + " ms, before the ask at " + std::to_string(askUs / 1000) + " ms");
        scriptLastLine = std::max(scriptLastLine, e.line);
    }
    scriptEvents.insert(scriptEvents.end(), added.begin(), added.end());
    std::stable_sort(scriptEvents.begin() + machine->scriptNext, scriptEvents.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.us < y.us; });
    ++machine->scriptLoads;
    scriptLoadsSeen = machine->scriptLoads;
}

struct ApplyingScript {
    ApplyingScript() { applyingScript = true; }
    ~ApplyingScript() { applyingScript = false; }
};

// Applies every script event due at or before `targetUs`, in order, setting
// the machine time to each event's time as it is applied; never from inside
// an event it is applying.
void ApplyScriptUntil(uint64_t targetUs) {
    Machine& m = *machine;
    if (applyingScript) return;
    ApplyingScript hold;
    // Another program of the session (a child) let the driver grow the
    // script since this one read it.
    if (m.scriptLoads != scriptLoadsSeen) ReadScript();
    while (m.scriptNext < scriptEvents.size() && scriptEvents[m.scriptNext].us <= targetUs) {
        const ScriptEvent e = scriptEvents[m.scriptNext++];
        if (e.us > m.nowUs) m.nowUs = e.us;
        switch (e.kind) {
            case ScriptKind::Key: {
                MachineLock hold;
                KeyHeld(m, uint8_t(e.a), e.b, ScanCodeCharacter(e.a));
                break;
            }
            case ScriptKind::Mouse: {
                MachineLock hold;
                MouseHeld(m, e.a, e.b, e.c);
                m.mouseX = e.a;
                m.mouseY = e.b;
                m.mouseButtons = e.c;
                break;
            }
            case ScriptKind::Shot: WriteShot(e.file.c_str(), m.screen, m.dac); break;
            case ScriptKind::Stop: TakeQuit(0); break;
            case ScriptKind::Ask:
                if (DriverPresent()) {
                    AskDriver(e.us / 1000);
                    ReadScriptAfterAsk(e.us);
                }
                break;
            case ScriptKind::Clock:
            case ScriptKind::Seed: break;  // read when the machine was made
        }
        // The script's own times, so that the replay applies each at the
        // poll this session did.
        if (Recording() && e.kind != ScriptKind::Ask && e.kind != ScriptKind::Clock && e.kind != ScriptKind::Seed)
            Record(ScriptLine(e));
        if (m.quitTaken) break;
    }
}

// After every wait. A quit asked for from outside the programs is taken
// only by a wait that moved machine time, where the recording can place it
// for a replay to take at the same wait.
void AfterTimeMoved(bool moved) {
    Machine& m = *machine;
    if (!m.windowMode && m.nowUs > LastScriptEventUs() + kHeadlessGraceUs && !m.quitTaken) {
        WriteTrace(m.nowUs, "fatal headless session ran past its script");
        std::fprintf(stderr, "morvane: headless session ran past its script without a stop\n");
        TakeQuit(2);
    }
    if (moved && !m.quitTaken && __atomic_load_n(&m.quit, __ATOMIC_ACQUIRE)) {
        {
            MachineLock hold;
            m.quitTaken = 1;
        }
        ScriptEvent stop;
        stop.us = m.nowUs;
        stop.kind = ScriptKind::Stop;
        Record(ScriptLine(stop));
    }
    if (m.quitTaken) throw SessionEnd{m.quitStatus};
}

}  // namespace

int64_t RealStartAfterLag(int64_t realStartNs, int64_t aheadUs) {
    if (aheadUs >= -kMaxLagUs) return realStartNs;
    // Moving the start later makes real time since the start smaller.
    return realStartNs + (-aheadUs - kMaxLagUs) * 1000;
}

Machine& M() {
    if (!machine) {
        if (forceHeadless || !AttachInherited()) CreateMachine();
        ++generation;
        ReadScript();
        if (creator) {
            StartAsScripted(*machine);
            WriteRecordingHeader(machine->tickBaseUs);
        }
    }
    return *machine;
}

bool HasMachine() { return machine != nullptr; }
bool IsHeadless() { return !M().windowMode; }
bool IsCreator() { return creator; }
uint64_t MachineGeneration() { return generation; }

void ResetMachineForTest(bool windowMode) {
    if (machine) {
        munmap(machine, sizeof(Machine));
        close(machineFd);
        if (creator && quitWakeFd >= 0) close(quitWakeFd);
        if (creator && frameWakeFd >= 0) close(frameWakeFd);
    }
    machine = nullptr;
    machineFd = -1;
    quitWakeFd = -1;
    frameWakeFd = -1;
    forceHeadless = true;
    forceWindow = windowMode;
    unsetenv("MORVANE_MACHINE_FD");
}

void SetTicksForTest(uint16_t ticks) {
    Machine& m = M();
    // Whole days of 65536 ticks keep the arithmetic positive.
    uint64_t wantedUs = (uint64_t(ticks) + 65536ull * 4) * 65536000000ull / 1193182 + 1;
    m.tickBaseUs = wantedUs - m.nowUs;
}

uint64_t NowUs() { return M().nowUs; }

void AdvanceTo(uint64_t targetUs) {
    Machine& m = M();
    const bool moves = targetUs > m.nowUs;
    if (!moves) targetUs = m.nowUs;
    ApplyScriptUntil(targetUs);
    m.nowUs = targetUs;
    if (m.windowMode) {
        PublishAndCatchUp(m);
        if (moves && !m.quitTaken) TakeDelivered(m);
    }
    AfterTimeMoved(moves);
}

void PollStep() {
    Machine& m = M();
    uint64_t target = m.nowUs + kPollStepUs;
    ApplyScriptUntil(target);
    m.nowUs = target;
    if (m.windowMode) {
        int64_t realUs = (MonotonicNs() - m.realStartNs) / 1000;
        if (int64_t(m.nowUs) - realUs > kPollSlackUs) PublishAndCatchUp(m);
        if (!m.quitTaken) TakeDelivered(m);
    }
    AfterTimeMoved(true);
}

void PublishFrame() {
    Machine& m = M();
    if (!m.windowMode) return;
    bool published;
    {
        MachineLock hold;
        published = PublishHeld(m);
    }
    if (published) WakeFrameWatcher();
}

void DeliverKey(uint8_t code, bool down, uint16_t character) {
    if (code == 0 || code >= 128) return;
    Machine& m = M();
    MachineLock hold;
    if (!m.windowMode) {
        KeyHeld(m, code, down, character);
        return;
    }
    if (m.deliveredCount == kDeliveredSize) return;  // the programs have stopped polling
    DeliveredInput& d = m.delivered[m.deliveredCount];
    d = DeliveredInput{0, code, uint8_t(down), character, 0, 0, 0};
    __atomic_store_n(&m.deliveredCount, m.deliveredCount + 1, __ATOMIC_RELEASE);
}

void DeliverMouse(int32_t x, int32_t y, int32_t buttons) {
    Machine& m = M();
    MachineLock hold;
    if (!m.windowMode) {
        MouseHeld(m, x, y, buttons);
    } else if (m.deliveredCount > 0 && m.delivered[m.deliveredCount - 1].isMouse &&
               m.delivered[m.deliveredCount - 1].buttons == buttons) {
        // Motion on from the last change not yet taken: only where it ends
        // counts.
        m.delivered[m.deliveredCount - 1].x = x;
        m.delivered[m.deliveredCount - 1].y = y;
    } else if (m.deliveredCount < kDeliveredSize) {
        m.delivered[m.deliveredCount] = DeliveredInput{1, 0, 0, 0, x, y, buttons};
        __atomic_store_n(&m.deliveredCount, m.deliveredCount + 1, __ATOMIC_RELEASE);
    }
    m.mouseX = x;
    m.mouseY = y;
    m.mouseButtons = buttons;
}

void RequestQuit(int status) {
    Machine& m = M();
    MachineLock hold;
    if (m.quit) return;
    m.quitStatus = status;
    m.quitRealNs = MonotonicNs();
    __atomic_store_n(&m.quit, uint8_t(1), __ATOMIC_RELEASE);
    pthread_cond_broadcast(&m.frameCond);
    WakeQuitWatchers();
}

bool QuitRequested() { return M().quit; }
int64_t QuitAgeMs() { return M().quit ? (MonotonicNs() - M().quitRealNs) / 1000000 : 0; }
int QuitWakeFd() { return HasMachine() ? quitWakeFd : -1; }
int FrameWakeFd() { return HasMachine() ? frameWakeFd : -1; }

void WakeFrameWatcher() {
    if (frameWakeFd < 0) return;
    const uint64_t one = 1;
    ssize_t written = write(frameWakeFd, &one, sizeof one);
    (void)written;  // a full counter is readable already
}

void WakeQuitWatchers() {
    // The waits asleep on the wake word, in any program of the session.
    if (machine) {
        __atomic_add_fetch(&machine->wakeWord, 1, __ATOMIC_RELEASE);
        syscall(SYS_futex, &machine->wakeWord, FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
    }
    if (quitWakeFd < 0) return;
    const uint64_t one = 1;
    ssize_t written = write(quitWakeFd, &one, sizeof one);
    (void)written;  // a full counter is readable already
}

MachineLock::MachineLock() { LockMachine(M()); }
MachineLock::~MachineLock() { pthread_mutex_unlock(&M().lock); }

}  // namespace tudo::platform
