// The session's machine: the one monitor, keyboard, mouse and clock that all
// programs of a play session share, in a shared memory region that the first
// program makes and every child attaches to through an inherited descriptor.
// Only tudo's own files use this header.
#pragma once
#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace tudo::platform {

constexpr uint32_t kMachineMagic = 0x4D4F5256;  // "MORV"
constexpr int kKeyRingSize = 256;
constexpr int kTypedKeySize = 16;
constexpr uint64_t kPollStepUs = 100;   // machine time one input poll costs
constexpr uint64_t kRetraceHz = 70;

struct KeyEvent {
    uint8_t code;
    uint8_t down;
};

// A key or a mouse change the window delivered, kept until the programs'
// next poll takes it.
constexpr int kDeliveredSize = 256;
struct DeliveredInput {
    uint8_t isMouse;
    uint8_t code, down;
    uint16_t character;
    int32_t x, y, buttons;
};

struct Machine {
    uint32_t magic;
    uint32_t size;
    pthread_mutex_t lock;      // guards input, the published frame and the session flags
    pthread_cond_t frameCond;  // signalled when a new frame is published
    pthread_cond_t audioCond;  // signalled when a program asks the sound card or the MIDI driver

    // The display as the programs draw it.
    uint8_t screen[64000];
    uint8_t dac[768];  // red, green, blue per entry, 0..63
    uint8_t mode13;

    // The display as the window shows it: copied at each wait.
    uint8_t frameScreen[64000];
    uint8_t frameDac[768];
    uint64_t frameSeq;

    // Machine time, in microseconds since the machine was made.
    uint64_t nowUs;
    uint64_t tickBaseUs;  // the BIOS clock at machine time 0
    int64_t realStartNs;  // CLOCK_MONOTONIC when the machine was made
    uint8_t windowMode;

    // Keyboard: events for an installed handler, or typed keys without one.
    uint8_t handlerInstalled;
    KeyEvent keyRing[kKeyRingSize];
    uint32_t keyHead, keyTail;
    uint16_t typed[kTypedKeySize];
    uint32_t typedHead, typedCount;
    uint8_t held[128];  // real key state, to drop key repeats

    // Mouse, in screen pixels before range confinement: as last delivered
    // (where the hand has moved it), and as the programs see it, which the
    // polls bring up to date.
    int32_t mouseX, mouseY, mouseButtons;
    int32_t seenMouseX, seenMouseY, seenMouseButtons;
    int32_t rangeX1, rangeX2, rangeY1, rangeY2;
    // Buttons pressed and not yet let go by the reads, so that a click
    // released before any read still reads as held; clickSeenUs is the
    // time of the first read that saw them.
    int32_t mouseClicks;
    uint8_t clickSeen;
    uint64_t clickSeenUs;

    // The retrace start at which the last WaitRetrace returned.
    uint8_t retraceWaited;
    uint64_t retraceWaitedUs;

    // In window mode the window's input waits here for the next poll that
    // moves machine time, which makes it the programs' at that time.
    DeliveredInput delivered[kDeliveredSize];
    uint32_t deliveredCount;

    uint32_t scriptNext;   // index of the next script event to apply
    uint32_t scriptLoads;  // how often a script driver has grown the script

    uint32_t wakeWord;  // a futex the waits sleep on: bumped and woken when the session is asked to end
    uint8_t quit;       // the session is asked to end
    uint8_t quitTaken;  // a poll has taken that: every wait now ends the program
    int32_t quitStatus;
    int64_t quitRealNs;
    // An eventfd every program of the session inherits, written once the
    // quit flag is set, so that a program waiting for its child hears of it
    // without looking.
    int32_t quitWakeFd;
    // Window mode: an eventfd every program of the session inherits, written
    // whenever a frame is published, on which the window sleeps; -1 headless.
    int32_t frameWakeFd;

    // The recording of the session's input (MORVANE_RECORD), which the first
    // program opened and every program writes to: its descriptor and the
    // file it is, or -1.
    int32_t recordFd;
    uint64_t recordDevice, recordInode;

    // The sound card and the MIDI driver live in the machine too; their
    // state sits in this block, laid out by the audio files.
    alignas(64) uint8_t audio[1 << 20];
};

// The machine of this process, made or attached on first use: attached to
// the one inherited from the parent program, else made (in window mode
// unless MORVANE_VIDEO says headless), with the script of MORVANE_SCRIPT
// loaded. The window and the sound card are the session's to open
// (session.h).
Machine& M();
// Whether this process has its machine yet.
bool HasMachine();
bool IsHeadless();

// Machine time. Waits advance it; AdvanceTo applies the script events that
// fall due, publishes the frame, sleeps in window mode until real time has
// caught up, and throws SessionEnd (failure.h) once the session is ending.
uint64_t NowUs();
void AdvanceTo(uint64_t targetUs);
// One input poll's worth of time; sleeps only once machine time has run
// well ahead of real time.
void PollStep();
// The frame the window shows becomes the screen as it is now.
void PublishFrame();

// Input delivery. In window mode a key or a mouse change becomes the
// programs' at their next poll that moves machine time (the recording puts
// it there, so a replay takes it at the same poll); mouseX and mouseY are
// at once where the hand has moved the pointer. Headless, it is theirs at
// once. A quit asked for (the window closed, a stop signal) is likewise
// taken at such a poll, which then ends the program.
void DeliverKey(uint8_t code, bool down, uint16_t character);
void DeliverMouse(int32_t x, int32_t y, int32_t buttons);
void RequestQuit(int status);

// RAII lock of the machine.
struct MachineLock {
    MachineLock();
    ~MachineLock();
};

}  // namespace tudo::platform

namespace tudo::platform {
bool IsCreator();
// Changes whenever this process gets a new machine; modules with tables of
// their own start them afresh then.
uint64_t MachineGeneration();
bool QuitRequested();
// Window mode: when real time has run more than 100 ms ahead of machine time
// (a long computation, a stopped process), the lag beyond that is let go, so
// the game slows back to real speed instead of racing to catch up. Returns
// the new real-time start for a machine `aheadUs` ahead of real time.
int64_t RealStartAfterLag(int64_t realStartNs, int64_t aheadUs);
// Real milliseconds since the session was asked to end (0 if it was not).
int64_t QuitAgeMs();
// The descriptor that becomes readable once the session is asked to end;
// -1 when there is none.
int QuitWakeFd();
// Makes QuitWakeFd readable; called once the quit flag is set, and safe in
// a signal handler.
void WakeQuitWatchers();
// The descriptor that becomes readable whenever a frame is published (the
// window reads it empty); -1 when there is none.
int FrameWakeFd();
// Makes FrameWakeFd readable, as a published frame does.
void WakeFrameWatcher();
}  // namespace tudo::platform
