// Sound effects: the BLASTER variable, what a sample file puts on the card,
// the card's rate, and our own sample files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"
#include "tudo/platform/audio.h"
#include "tudo/sound.h"

using testing_support::GameDir;
using tudo::platform::ReadAudioRequests;

namespace {

// Sets BLASTER (or unsets it for nullptr) for one test.
struct Blaster {
    explicit Blaster(const char* value) {
        if (value) setenv("BLASTER", value, 1);
        else unsetenv("BLASTER");
        tudo::sbBase = tudo::sbIrq = tudo::sbDma = 0;
        tudo::InitSound();
    }
    ~Blaster() { unsetenv("BLASTER"); }
};

std::vector<uint8_t> Pattern(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 7 % 251);
    return bytes;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(InitSound, ReadsTheFieldsOfBlaster) {
    struct Case {
        const char* value;
        int16_t on, base, irq, dma;
    } cases[] = {
        {"A220 I5 D1 T4", -1, 0x220, 5, 1},
        {"A220 I5 D1 T4 P330", -1, 0x220, 5, 1},  // P and T are passed over
        {"A240 I10 D3", -1, 0x240, 1, 3},         // one digit only
        {"T6 D0 A280", -1, 0x280, 0, 0},          // any order
        {"I7 D1", 0, 0, 7, 1},                    // no port: silent
        {"a220 i5 d1", 0, 0, 0, 0},               // upper case only
        {"", 0, 0, 0, 0},
        {nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Blaster blaster(c.value);
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(tudo::soundOn, c.on);
        EXPECT_EQ(tudo::sbBase, c.base);
        EXPECT_EQ(tudo::sbIrq, c.irq);
        EXPECT_EQ(tudo::sbDma, c.dma);
    }
}

TEST(PlaySample, PutsTheBytesAfterTheHeaderOnTheCardLeavingOutTheLast) {
    GameDir dir;
    Blaster blaster("A220 I5 D1 T4");
    std::string trace = dir.path() + "/trace.txt";
    setenv("MORVANE_TRACE", trace.c_str(), 1);
    std::vector<uint8_t> file = Pattern(1043);
    dir.Write("voc/hit.voc", file);
    tudo::PlaySample("voc\\hit.voc", 11000);
    unsetenv("MORVANE_TRACE");

    auto card = ReadAudioRequests();
    EXPECT_EQ(card.sample, std::vector<uint8_t>(file.begin() + 43, file.end() - 1));
    EXPECT_EQ(card.sampleRate, 11111);  // what time constant A6h gives
    EXPECT_EQ(tudo::dmaCountPort, 3);
    EXPECT_NE(ReadText(trace).find(" sample voc\\hit.voc 11000 999\n"), std::string::npos) << ReadText(trace);
}

TEST(PlaySample, TakesAtMost32767Samples) {
    GameDir dir;
    Blaster blaster("A220 I5 D1 T4");
    std::vector<uint8_t> file = Pattern(32767 + 44 + 500);
    dir.Write("voc/long.voc", file);
    tudo::PlaySample("voc\\long.voc", 22000);
    auto card = ReadAudioRequests();
    EXPECT_EQ(card.sample, std::vector<uint8_t>(file.begin() + 43, file.begin() + 43 + 32767));
}

// Each start resets the card first, so a file that cannot play still ends
// the sample before it; effects switched off leave the card alone.
TEST(PlaySample, CutsOffThePreviousSampleOrLeavesTheCardAlone) {
    struct Case {
        const char* what;
        const char* blaster;
        const char* name;
        bool effectsOff;
        bool cutOff;
    } cases[] = {
        {"a missing file", "A220 I5 D1", "voc\\none.voc", false, true},
        {"a file of 44 bytes", "A220 I5 D1", "voc\\short.voc", false, true},
        {"a DMA channel beyond 3", "A220 I5 D5", "voc\\good.voc", false, true},
        {"effects off", "A220 I5 D1", "voc\\good.voc", true, false},
        {"no card", "", "voc\\good.voc", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        dir.Write("voc/short.voc", Pattern(44));
        dir.Write("voc/good.voc", Pattern(200));
        std::vector<uint8_t> first = Pattern(300);
        tudo::platform::CardPlaySample(first.data(), int32_t(first.size()), 11111);
        Blaster blaster(c.blaster);
        if (c.effectsOff) tudo::SoundEffectsOff();
        tudo::PlaySample(c.name, 11000);
        EXPECT_EQ(ReadAudioRequests().sample.empty(), c.cutOff);
    }
}

TEST(PlaySample, TheSecondOfTwoSamplesCutsOffTheFirst) {
    GameDir dir;
    Blaster blaster("A220 I5 D1 T4");
    std::vector<uint8_t> a = Pattern(400), b = Pattern(100);
    b[50] = 0xEE;
    dir.Write("voc/a.voc", a);
    dir.Write("voc/b.voc", b);
    tudo::PlaySample("voc\\a.voc", 11000);
    tudo::PlaySample("voc\\b.voc", 8000);
    auto card = ReadAudioRequests();
    EXPECT_EQ(card.sample, std::vector<uint8_t>(b.begin() + 43, b.end() - 1));
    EXPECT_EQ(card.sampleRate, 1000000 / (256 - 131));
}

TEST(StartDma, TimeConstantsAndTheRateTheCardPlays) {
    struct Case {
        int32_t rate;
        int timeConstant;
        int32_t cardRate;
    } cases[] = {
        {11000, 166, 11111}, {22000, 211, 22222}, {8000, 131, 8000}, {11025, 166, 11111},
        {18000, 201, 18181}, {23000, -1, 23000},  {44100, -1, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        if (c.timeConstant >= 0) {
            EXPECT_EQ(tudo::TimeConstant(c.rate), c.timeConstant);
        }
        EXPECT_EQ(tudo::CardRate(c.rate), c.cardRate);
    }
}

// A headless session has no sound device, yet its trace shows every sample
// and every call to the MIDI driver, in order.
TEST(SoundSession, AHeadlessRunTracesItsSamplesAndMusic) {
    GameDir dir;
    dir.Write("voc/beep.voc", Pattern(979));
    dir.Write("midi/tune.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\4\0\xFF\x2F\0", 26));
    ASSERT_EQ(testing_support::RunChild({.args = {"sound_demo", "voc\\beep.voc", "11000", "midi\\tune.mid", "20", "3"},
                                         .folder = testing_support::TestBin(),
                                         .env = {{"MORVANE_TRACE", "trace.txt"}, {"BLASTER", "A220 I5 D1 T4"}}})
                  .status,
              0);
    std::string trace = dir.Read("trace.txt");
    for (const char* line : {" music load midi\\tune.mid\n", " music start\n", " sample voc\\beep.voc 11000 935\n", " music stop\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << " missing from\n" << trace;
    // Three seconds of a song that lasts 20 ticks: started again twice.
    size_t starts = 0;
    for (size_t at = trace.find("music start"); at != std::string::npos; at = trace.find("music start", at + 1)) ++starts;
    EXPECT_EQ(starts, 3u) << trace;
}

namespace {

// What the session's sound device played while sound_demo ran in window
// mode for `seconds`, recorded by SDL's disk audio driver (32-bit float
// stereo at 44100 frames a second), which writes only while the device is
// open, and from its start at each open. The window is SDL's dummy one.
std::vector<float> Recording(const GameDir& dir, const std::string& sample, const std::string& song, const char* length,
                             const char* seconds) {
    const std::string recording = dir.path() + "/device.raw";
    testing_support::ChildRun run;
    run.args = {"sound_demo", sample, "11000", song, length, seconds};
    run.folder = testing_support::TestBin();
    run.workDir = dir.path();
    run.env = {{"MORVANE_VIDEO", "window"},    {"SDL_VIDEODRIVER", "dummy"},      {"SDL_AUDIODRIVER", "disk"},
               {"SDL_DISKAUDIOFILE", recording}, {"BLASTER", "A220 I5 D1 T4"}};
    run.captureErrors = true;  // SDL says loudly that it writes to a file
    EXPECT_EQ(testing_support::RunChild(run).status, 0);
    const std::string bytes = ReadText(recording);
    std::vector<float> levels(bytes.size() / sizeof(float));
    if (!levels.empty()) std::memcpy(levels.data(), bytes.data(), levels.size() * sizeof(float));
    return levels;
}

// The loudness (root mean square) of levels [from, to).
double Loudness(const std::vector<float>& levels, size_t from, size_t to) {
    to = std::min(to, levels.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(levels[i]) * levels[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The loudness of a second's recording; `skipSeconds` leaves out its start.
double RecordedLoudness(const GameDir& dir, const std::string& sample, const std::string& song,
                        const char* length = "650", const char* seconds = "1", double skipSeconds = 0) {
    const std::vector<float> levels = Recording(dir, sample, song, length, seconds);
    const size_t skip = std::min(levels.size(), size_t(skipSeconds * 44100 * 2));
    EXPECT_GT(levels.size() - skip, 44100u / 4) << "the device played less than an eighth of a second";
    return Loudness(levels, skip, levels.size());
}

constexpr size_t kLevelsPerSecond = 44100 * 2;

}  // namespace

// In window mode the card and the driver are heard: the sample alone, the
// song alone, and nothing when neither file is there.
TEST(SoundDevice, TheSampleAndTheSongReachTheDeviceInWindowMode) {
    GameDir dir;
    std::vector<uint8_t> voc(44 + 8000, 0x80);
    for (size_t i = 43; i + 1 < voc.size(); ++i) voc[i] = (i / 12) % 2 ? 0x20 : 0xE0;  // a loud square wave
    dir.Write("voc/tone.voc", voc);
    // Two seconds of one held piano chord.
    dir.Write("midi/chord.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60"
                                            "MTrk\0\0\0\x1C\0\xC0\0\0\x90\x3C\x7F\0\x40\x7F\0\x43\x7F"
                                            "\x83\0\x80\x3C\0\0\x40\0\0\x43\0\0\xFF\x2F\0",
                                            14 + 8 + 28));
    EXPECT_LT(RecordedLoudness(dir, "voc\\none.voc", "midi\\none.mid"), 1e-4);
    EXPECT_GT(RecordedLoudness(dir, "voc\\tone.voc", "midi\\none.mid"), 0.02);
    if (tudo::platform::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    EXPECT_GT(RecordedLoudness(dir, "voc\\none.voc", "midi\\chord.mid"), 0.01);
    // A song kept alive every 9 ticks starts again from its first note each
    // time: the chord sounds on through the last second of three.
    EXPECT_GT(RecordedLoudness(dir, "voc\\none.voc", "midi\\chord.mid", "9", "3", 2.0), 0.01);
}

// A quiet card closes its device once the last notes have had two seconds
// to die away, since SDL's audio thread goes on waking for every buffer of a
// paused one, and opens it again at the next sound, which is heard.
TEST(SoundDevice, AQuietCardClosesItsDeviceAndOpensItAgainForTheNextSound) {
    GameDir dir;
    const std::vector<float> quiet = Recording(dir, "voc\\none.voc", "midi\\none.mid", "650", "5");
    EXPECT_GT(quiet.size(), 1 * kLevelsPerSecond);
    EXPECT_LT(quiet.size(), size_t(3.5 * double(kLevelsPerSecond))) << "a quiet device stayed open";
    if (tudo::platform::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    // Half a second of one piano note, kept alive every 200 ticks (11 s);
    // FluidSynth's player ends a few seconds after the note.
    dir.Write("midi/note.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60"
                                           "MTrk\0\0\0\x0F\0\xC0\0\0\x90\x3C\x7F\x60\x80\x3C\0\0\xFF\x2F\0",
                                           14 + 8 + 15));
    // SDL's disk driver starts its file afresh at every open, so the
    // recording holds the device's last opening: from the note that started
    // again, not the whole session.
    const std::vector<float> notes = Recording(dir, "voc\\none.voc", "midi\\note.mid", "200", "14");
    EXPECT_LT(notes.size(), 6 * kLevelsPerSecond) << "the device stayed open between the notes";
    EXPECT_GT(Loudness(notes, 0, kLevelsPerSecond / 2), 0.01) << "the note that started again was not heard";
}

// Our sample files: Creative Voice files whose sound block's samples begin
// at byte 43 and whose terminator is the last byte, so the game's player
// takes exactly the samples; each made for the rate the game plays it at.
TEST(GameSamples, AreVoiceFilesWithTheirSamplesAtByte43) {
    const char* game = std::getenv("MORVANE_GAME");
    ASSERT_NE(game, nullptr);
    struct Case {
        const char* name;
        int rate;
    } cases[] = {
        {"click", 11000}, {"beep", 11000}, {"heal", 11000}, {"zum", 14000},    {"vush", 11000},
        {"pah", 11000},   {"shh", 11000},  {"ta", 11025},   {"ta2", 11025}, {"hahaha", 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = ReadText(std::string(game) + "/voc/" + c.name + ".voc");
        ASSERT_GT(bytes.size(), 44u + 200);
        ASSERT_LE(bytes.size(), 44u + 32767);
        auto byte = [&](size_t i) { return int(uint8_t(bytes[i])); };
        EXPECT_EQ(bytes.substr(0, 20), std::string("Creative Voice File\x1A"));
        const int headerSize = byte(20) | byte(21) << 8, version = byte(22) | byte(23) << 8;
        EXPECT_EQ(byte(24) | byte(25) << 8, (~version + 0x1234) & 0xFFFF);
        // Walk the blocks up to the sound data.
        size_t at = size_t(headerSize);
        while (at < bytes.size() && byte(at) != 1 && byte(at) != 0) at += 4 + size_t(byte(at + 1) | byte(at + 2) << 8 | byte(at + 3) << 16);
        ASSERT_LT(at, bytes.size());
        ASSERT_EQ(byte(at), 1);
        const size_t samples = size_t(byte(at + 1) | byte(at + 2) << 8 | byte(at + 3) << 16) - 2;
        EXPECT_EQ(at + 6, 43u);
        EXPECT_EQ(byte(at + 4), 256 - 1000000 / c.rate);
        EXPECT_EQ(byte(at + 5), 0);  // 8-bit unsigned
        EXPECT_EQ(samples, bytes.size() - 44);
        EXPECT_EQ(byte(bytes.size() - 1), 0);  // the terminator block
        // Something to hear: the samples move well away from silence.
        int loudest = 0;
        for (size_t i = 43; i < bytes.size() - 1; ++i) loudest = std::max(loudest, std::abs(byte(i) - 128));
        EXPECT_GT(loudest, 40);
    }
}
