// Music: loading, the driver's two calls, the keep-alive clock and its
// wrap, the SoundFont search, and our own songs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "tests/support/game_dir.h"
#include "tudo/music.h"
#include "tudo/platform/audio.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/testing.h"

using testing_support::GameDir;
using tudo::platform::ReadAudioRequests;
using tudo::platform::SetTicksForTest;

namespace {

// A game directory with sound configured and a song of `size` bytes loaded.
struct MusicFixture {
    GameDir dir;
    std::vector<uint8_t> song;
    explicit MusicFixture(size_t size = 1000) {
        setenv("BLASTER", "A220 I5 D1 T4", 1);
        song.resize(size);
        for (size_t i = 0; i < size; ++i) song[i] = uint8_t(i * 13 + 1);
        dir.Write("midi/song.mid", song);
        tudo::musicStart = 0;
        tudo::musicLength = 0;
        tudo::LoadMusic("midi\\song.mid");
    }
    ~MusicFixture() { unsetenv("BLASTER"); }
    static uint32_t Starts() { return ReadAudioRequests().startCount; }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(LoadMusic, BuffersHoldHalfTheFileSizePlusOneWords) {
    for (size_t size : {1000u, 1001u}) {
        SCOPED_TRACE(size);
        MusicFixture f(size);
        EXPECT_EQ(tudo::musicOn, -1);
        ASSERT_EQ(tudo::musicBuffer.size(), 501u);
        tudo::StartMusic();
        // The driver gets the image as the buffer holds it: the file's bytes first.
        std::vector<uint8_t> image = ReadAudioRequests().image;
        ASSERT_GE(image.size(), size);
        EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + long(size)), f.song);
    }
}

TEST(LoadMusic, NoCardOrNoFileMeansNoMusic) {
    {
        MusicFixture f;
        unsetenv("BLASTER");
        tudo::LoadMusic("midi\\song.mid");
        EXPECT_EQ(tudo::musicOn, 0);
    }
    {
        MusicFixture f;
        tudo::LoadMusic("midi\\none.mid");
        EXPECT_EQ(tudo::musicOn, 0);
    }
    {
        MusicFixture f;
        f.dir.Write("midi/empty.mid", std::string());
        tudo::LoadMusic("midi\\empty.mid");
        EXPECT_EQ(tudo::musicOn, 0);
        EXPECT_FALSE(f.dir.Exists("midi/empty.mid"));  // FileSize deletes an empty file
    }
}

TEST(MusicDriver, StartRestartsFromTheBeginningAndStopStops) {
    MusicFixture f;
    const uint32_t before = f.Starts();
    tudo::StartMusic();
    EXPECT_EQ(f.Starts(), before + 1);
    EXPECT_TRUE(ReadAudioRequests().playing);
    tudo::StopMusic();
    EXPECT_FALSE(ReadAudioRequests().playing);
    // After MusicOff neither call reaches the driver; a new load switches it on again.
    tudo::StartMusic();
    tudo::MusicOff();
    tudo::StopMusic();
    tudo::StartMusic();
    EXPECT_TRUE(ReadAudioRequests().playing);
    EXPECT_EQ(f.Starts(), before + 2);
    tudo::LoadMusic("midi\\song.mid");
    EXPECT_EQ(tudo::musicOn, -1);
}

TEST(MusicKeepAlive, RestartsOnlyOnceStrictlyMoreThanTheLengthHasPassed) {
    MusicFixture f;
    SetTicksForTest(1000);
    tudo::StartMusic();
    EXPECT_EQ(tudo::musicStart, 1000);
    tudo::SetMusicLength(100);
    const uint32_t started = f.Starts();
    SetTicksForTest(1100);
    EXPECT_EQ(tudo::MusicElapsed(), 100);
    tudo::MusicKeepAlive();
    EXPECT_EQ(f.Starts(), started);
    SetTicksForTest(1101);
    tudo::MusicKeepAlive();
    EXPECT_EQ(f.Starts(), started + 1);
    EXPECT_EQ(tudo::musicStart, 1101);
}

TEST(MusicKeepAlive, AClockThatWrappedCountsADayOnAndRestartsAtOnce) {
    MusicFixture f;
    SetTicksForTest(65500);
    tudo::StartMusic();
    tudo::SetMusicLength(650);
    SetTicksForTest(65530);
    EXPECT_EQ(tudo::MusicElapsed(), 30);
    SetTicksForTest(10);
    EXPECT_EQ(tudo::MusicElapsed(), 10 + 1555200 - 65500);
    const uint32_t started = f.Starts();
    tudo::MusicKeepAlive();
    EXPECT_EQ(f.Starts(), started + 1);
    EXPECT_EQ(tudo::musicStart, 10);
}

TEST(MusicKeepAlive, NeverRestartsALengthOfZeroOrAStartAtTickZero) {
    {
        MusicFixture f;
        SetTicksForTest(100);
        tudo::StartMusic();
        tudo::SetMusicLength(0);
        SetTicksForTest(30000);
        const uint32_t started = f.Starts();
        tudo::MusicKeepAlive();
        EXPECT_EQ(f.Starts(), started);
    }
    {
        MusicFixture f;
        SetTicksForTest(0);
        tudo::StartMusic();
        tudo::SetMusicLength(100);
        SetTicksForTest(5000);
        EXPECT_EQ(tudo::MusicElapsed(), 0);
        const uint32_t started = f.Starts();
        tudo::MusicKeepAlive();
        EXPECT_EQ(f.Starts(), started);
    }
}

// The SoundFont a player installed is found where the desktop keeps data:
// MORVANE_SOUNDFONT first, then folder by folder (the player's own first),
// and within a folder the full General MIDI set before the small one.
TEST(FindSoundFont, FollowsTheVariableThenTheDataFoldersInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // under the temporary root
        const char* variable;            // MORVANE_SOUNDFONT, relative to the root
        const char* expected;
    } cases[] = {
        {"the variable wins", {"mine.sf2", "home/soundfonts/FluidR3_GM.sf2"}, "mine.sf2", "mine.sf2"},
        {"a variable naming no file is passed over", {"home/soundfonts/TimGM6mb.sf2"}, "gone.sf2", "home/soundfonts/TimGM6mb.sf2"},
        {"the player's folders before the system's",
         {"home/sounds/sf2/default.sf2", "one/soundfonts/FluidR3_GM.sf2"}, nullptr, "home/sounds/sf2/default.sf2"},
        {"soundfonts before sounds/sf2", {"home/soundfonts/default.sf2", "home/sounds/sf2/FluidR3_GM.sf2"}, nullptr,
         "home/soundfonts/default.sf2"},
        {"within a folder by name", {"one/sounds/sf2/default.sf2", "one/sounds/sf2/TimGM6mb.sf2", "one/sounds/sf2/FluidR3_GM.sf2"},
         nullptr, "one/sounds/sf2/FluidR3_GM.sf2"},
        {"the data folders in their order", {"two/soundfonts/FluidR3_GM.sf2", "one/sounds/sf2/TimGM6mb.sf2"}, nullptr,
         "one/sounds/sf2/TimGM6mb.sf2"},
        {"other names are not SoundFonts we look for", {"one/soundfonts/other.sf2", "two/soundfonts/default.sf2"}, nullptr,
         "two/soundfonts/default.sf2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        for (const std::string& file : c.files) dir.Write(file, "sfbk");
        const std::string root = dir.path() + "/";
        setenv("XDG_DATA_HOME", (root + "home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "one:" + root + "two").c_str(), 1);
        if (c.variable) setenv("MORVANE_SOUNDFONT", (root + c.variable).c_str(), 1);
        else unsetenv("MORVANE_SOUNDFONT");
        EXPECT_EQ(tudo::platform::FindSoundFont(), root + c.expected);
    }
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    unsetenv("MORVANE_SOUNDFONT");
}

namespace {

struct SongShape {
    double seconds = 0;
    int tracks = 0, notes = 0, channels = 0;
};

uint32_t Big(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

// Reads a Standard MIDI File of our builder's kind (one tempo, no running
// status) far enough to know how long it lasts and what plays in it.
SongShape ReadSong(const std::string& b) {
    SongShape shape;
    if (b.size() < 14 || b.substr(0, 4) != "MThd") {
        ADD_FAILURE() << "not a Standard MIDI File";
        return shape;
    }
    EXPECT_EQ(Big(b, 8, 2), 1u);
    const int count = int(Big(b, 10, 2)), division = int(Big(b, 12, 2));
    size_t at = 14;
    uint32_t tempo = 500000, longest = 0;
    std::map<int, bool> channels;
    for (int t = 0; t < count; ++t) {
        if (b.substr(at, 4) != "MTrk") {
            ADD_FAILURE() << "track " << t << " has no MTrk";
            return shape;
        }
        const size_t end = at + 8 + Big(b, at + 4, 4);
        uint32_t now = 0;
        for (at += 8; at < end;) {
            uint32_t delta = 0;
            uint8_t c;
            do delta = delta << 7 | ((c = uint8_t(b[at++])) & 0x7F);
            while (c & 0x80);
            now += delta;
            const uint8_t status = uint8_t(b[at]);
            if (status == 0xFF) {
                const uint8_t type = uint8_t(b[at + 1]), length = uint8_t(b[at + 2]);
                if (type == 0x51) tempo = Big(b, at + 3, 3);
                at += 3 + length;
            } else {
                if ((status & 0xF0) == 0x90) {
                    ++shape.notes;
                    channels[status & 15] = true;
                }
                at += (status & 0xF0) == 0xC0 ? 2 : 3;
            }
        }
        longest = std::max(longest, now);
        ++shape.tracks;
    }
    shape.seconds = double(longest) / division * tempo / 1e6;
    shape.channels = int(channels.size());
    return shape;
}

}  // namespace

// Our songs: each lasts the loop that the game restarts it after (title 650,
// battle 1110, boss 1978, after a battle 698 ticks; the map songs the length
// their map gives), with a tune, chords and a rhythm section.
TEST(GameSongs, LastTheirLoopsAndHaveTunesChordsAndRhythm) {
    const char* game = std::getenv("MORVANE_GAME");
    ASSERT_NE(game, nullptr);
    const double kTicksPerSecond = 1193182.0 / 65536.0;
    struct Case {
        const char* name;
        double ticks;
    } cases[] = {
        {"mvintro", 650}, {"mvbattle", 1110}, {"nerves", 1978}, {"reprise", 698},
        {"victory", 4.8 * kTicksPerSecond}, {"vila", 728}, {"campo", 1092}, {"gruta", 874},
        {"bosque", 971}, {"serra", 1165}, {"aldara", 1140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongShape song = ReadSong(ReadText(std::string(game) + "/midi/" + c.name + ".mid"));
        EXPECT_NEAR(song.seconds * kTicksPerSecond, c.ticks, 0.5);
        EXPECT_GE(song.channels, 4);
        EXPECT_GT(song.notes, 40);
    }
}

// A map restarts its song after the ticks its "music" line gives; a song
// shorter than that leaves a silence before it starts again, a longer one is
// cut off before its last bars. The maps share no fewer than six songs.
TEST(GameSongs, EachMapsSongLastsTheLengthItsMapGives) {
    const char* game = std::getenv("MORVANE_GAME");
    ASSERT_NE(game, nullptr);
    const double kTicksPerSecond = 1193182.0 / 65536.0;
    std::set<std::string> songs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(game) + "/map")) {
        if (entry.path().extension() != ".dat") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        menu::FieldReader reader = menu::FieldsOfText("map\\" + name + ".dat", ReadText(entry.path().string()));
        const menu::MapData map = menu::ReadMapData(reader);
        SongShape song = ReadSong(ReadText(std::string(game) + "/midi/" + map.music + ".mid"));
        EXPECT_NEAR(song.seconds * kTicksPerSecond, map.musicLength, 0.5) << map.music;
        songs.insert(map.music);
    }
    EXPECT_GE(songs.size(), 6u);
}
