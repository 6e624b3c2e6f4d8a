// Songs from content/songs/*.txt, written out as Standard MIDI Files. A song
// names its file, its meter, and either the loop length in clock ticks that
// the game restarts it after (the tempo is then chosen so that the song
// fills the loop exactly) or a tempo of its own:
//   song midi\vila.mid
//   loop 728
//   meter 4
// Then its parts, each a General MIDI instrument (numbered 1..128 as the
// General MIDI list numbers them) or the drum kit, and its bars:
//   part tune program=74 volume=100 pan=64 reverb=40 velocity=90 legato=0.9
//   | e5/1 g5 a5/2 | c6/1.5 b5/.5 a5/2 |
// A note is a pitch (c4 is middle C, c#4 or db4 the key above), several
// pitches joined by "+", "r" for a rest, or in the drum kit a drum's name;
// "/D" gives its length in beats (else the last length holds) and ":V" its
// loudness. A part with chords=block, arp, pulse or root takes chord names
// (C, Am, G7, Fmaj7, Bdim, Dsus4) and plays them in the octave above the
// key range=N: held (block), up and down (arp), struck again (pulse) or as
// the root alone (root), the last three in steps of step=D beats. "xN" at
// the end of a line plays that line's bars N times. Every bar must add up
// to the meter.
#include <algorithm>
#include <cmath>
#include <map>

#include "content/builder/decimal_number.h"
#include "content/builder/game_files.h"
#include "content/builder/makers.h"

namespace mkgame {
namespace {

constexpr int kDivision = 480;          // MIDI ticks in a beat
constexpr double kClockTickUs = 65536.0 * 1000000.0 / 1193182.0;  // one BIOS clock tick
constexpr int kDrumChannel = 9;

struct Part {
    std::string name, chords;
    int program = 1, volume = 100, pan = 64, reverb = 40, velocity = 90, range = 55, channel = 0;
    double legato = 0.92, step = 0.5;
    bool drums = false;
    int lastLength = kDivision;
    std::vector<int> bars;  // length of each bar, for the checks
    struct Note {
        int start, length, key, velocity;
    };
    std::vector<Note> notes;
    int end = 0;
};

const std::map<std::string, int> kDrums = {
    {"kick", 36}, {"rim", 37}, {"snare", 38}, {"clap", 39}, {"hat", 42}, {"pedal", 44}, {"openhat", 46},
    {"tom3", 45}, {"tom2", 47}, {"tom1", 50}, {"crash", 49}, {"ride", 51}, {"tambourine", 54}, {"cymbal", 57},
};

int PitchClass(char letter) {
    static const int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return kClasses[letter - 'a'];
}

// "c4" = 60, "f#5" = 78, "bb3" = 58; -1 when the text is not a pitch.
int ParsePitch(const std::string& text) {
    if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return -1;
    int key = PitchClass(text[0]);
    size_t at = 1;
    if (text[at] == '#') key += 1, ++at;
    else if (text[at] == 'b' && at + 1 < text.size()) key -= 1, ++at;
    if (at >= text.size()) return -1;
    int octave = 0;
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
        octave = octave * 10 + (text[at] - '0');
    }
    key += (octave + 1) * 12;
    return key >= 0 && key <= 127 ? key : -1;
}

// The pitch classes of a chord name, root first; empty when it is none.
std::vector<int> ParseChord(const std::string& text) {
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return {};
    int root = PitchClass(char(text[0] - 'A' + 'a'));
    size_t at = 1;
    if (at < text.size() && text[at] == '#') root += 1, ++at;
    else if (at < text.size() && text[at] == 'b') root += 11, ++at;
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},       {"sus4", {0, 5, 7}},  {"sus2", {0, 2, 7}},
        {"aug", {0, 4, 8}},      {"add9", {0, 4, 7, 14}},  {"m9", {0, 3, 7, 10, 14}},
    };
    auto quality = kQualities.find(text.substr(at));
    if (quality == kQualities.end()) return {};
    std::vector<int> classes;
    for (int interval : quality->second) classes.push_back((root + interval) % 12 + (interval >= 12 ? 12 : 0));
    return classes;
}

// Each chord tone in the octave above `range`, so that chords move by small
// steps the way a player's hand does; the root is doubled an octave below.
std::vector<int> Voice(const std::vector<int>& classes, int range) {
    std::vector<int> keys;
    for (int c : classes) {
        int key = range + ((c % 12 - range % 12) + 12) % 12 + (c >= 12 ? 12 : 0);
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void AddChord(Part& part, const std::vector<int>& classes, int start, int length, int velocity) {
    std::vector<int> keys = Voice(classes, part.range);
    int root = part.range + ((classes[0] - part.range % 12) + 12) % 12;
    int step = std::max(1, int(std::lround(part.step * kDivision)));
    auto add = [&](int at, int span, int key, int loud) {
        part.notes.push_back({at, std::max(1, int(span * part.legato)), key, loud});
    };
    if (part.chords == "block") {
        for (int key : keys) add(start, length, key, velocity);
    } else if (part.chords == "root") {
        for (int at = 0; at < length; at += step) add(start + at, std::min(step, length - at), root, at == 0 ? velocity : velocity * 4 / 5);
    } else if (part.chords == "pulse") {
        for (int at = 0; at < length; at += step)
            for (int key : keys) add(start + at, std::min(step, length - at), key, at == 0 ? velocity : velocity * 4 / 5);
    } else {  // arp: up and down the chord, the top an octave over the root
        std::vector<int> line = keys;
        line.push_back(keys[0] + 12);
        for (int i = int(keys.size()) - 1; i > 0; --i) line.push_back(keys[size_t(i)]);
        for (int at = 0, i = 0; at < length; at += step, ++i)
            add(start + at, std::min(step, length - at), line[size_t(i) % line.size()], i % 2 ? velocity * 4 / 5 : velocity);
    }
}

void ReadToken(const SourceFile& file, size_t at, Part& part, const std::string& token, int& time) {
    std::string body = token;
    int velocity = part.velocity;
    if (size_t colon = body.find(':'); colon != std::string::npos) {
        velocity = ParseNumber(file, at, body.substr(colon + 1), 1, 127);
        body = body.substr(0, colon);
    }
    if (size_t slash = body.find('/'); slash != std::string::npos) {
        part.lastLength = int(std::lround(ParseDecimal(file, at, body.substr(slash + 1), 1.0 / 16, 64) * kDivision));
        body = body.substr(0, slash);
    }
    const int length = part.lastLength;
    if (body != "r") {
        if (!part.chords.empty()) {
            std::vector<int> classes = ParseChord(body);
            if (classes.empty()) Fail(file, at, "\"" + body + "\" is not a chord name");
            AddChord(part, classes, time, length, velocity);
        } else {
            for (size_t from = 0; from <= body.size();) {
                size_t plus = std::min(body.find('+', from), body.size());
                std::string one = body.substr(from, plus - from);
                int key = -1;
                if (part.drums) {
                    auto drum = kDrums.find(one);
                    if (drum != kDrums.end()) key = drum->second;
                } else {
                    key = ParsePitch(one);
                }
                if (key < 0) Fail(file, at, "\"" + one + "\" is not a " + (part.drums ? "drum" : "pitch"));
                int sounding = part.drums ? std::min(length, kDivision / 4) : std::max(1, int(length * part.legato));
                part.notes.push_back({time, sounding, key, velocity});
                from = plus + 1;
            }
        }
    }
    time += length;
}

void ReadBarLine(const SourceFile& file, size_t at, Part& part, int meter) {
    std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
    int repeats = 1;
    if (words.size() > 1 && words.back().size() > 1 && words.back()[0] == 'x') {
        repeats = ParseNumber(file, at, words.back().substr(1), 1, 64);
        words.pop_back();
    }
    for (int pass = 0; pass < repeats; ++pass) {
        int barStart = -1;
        for (const std::string& word : words) {
            if (word == "|") {
                if (barStart >= 0) {
                    if (part.end - barStart != meter * kDivision)
                        Fail(file, at, "bar " + std::to_string(part.bars.size() + 1) + " of " + part.name + " lasts " +
                                           std::to_string(double(part.end - barStart) / kDivision) + " beats, not " + std::to_string(meter));
                    part.bars.push_back(part.end - barStart);
                }
                barStart = part.end;
                continue;
            }
            if (barStart < 0) Fail(file, at, "a bar begins with \"|\"");
            ReadToken(file, at, part, word, part.end);
        }
        if (words.empty() || words.back() != "|") Fail(file, at, "a bar ends with \"|\"");
    }
}

void ReadPartLine(const SourceFile& file, size_t at, const std::vector<std::string>& words, Part& part) {
    part.name = words[1];
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "drums") {
            part.drums = true;
            continue;
        }
        size_t equals = words[i].find('=');
        if (equals == std::string::npos) Fail(file, at, "expected NAME=VALUE, not \"" + words[i] + "\"");
        std::string key = words[i].substr(0, equals), value = words[i].substr(equals + 1);
        if (key == "program") part.program = ParseNumber(file, at, value, 1, 128);
        else if (key == "volume") part.volume = ParseNumber(file, at, value, 0, 127);
        else if (key == "pan") part.pan = ParseNumber(file, at, value, 0, 127);
        else if (key == "reverb") part.reverb = ParseNumber(file, at, value, 0, 127);
        else if (key == "velocity") part.velocity = ParseNumber(file, at, value, 1, 127);
        else if (key == "range") part.range = ParseNumber(file, at, value, 12, 108);
        else if (key == "legato") part.legato = ParseDecimal(file, at, value, 0.1, 1);
        else if (key == "step") part.step = ParseDecimal(file, at, value, 1.0 / 16, 16);
        else if (key == "chords") {
            if (value != "block" && value != "arp" && value != "pulse" && value != "root")
                Fail(file, at, "chords is block, arp, pulse or root");
            part.chords = value;
        } else Fail(file, at, "unknown part setting \"" + key + "\"");
    }
}

void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutDelta(Bytes& out, uint32_t value) {
    Bytes reversed = {uint8_t(value & 0x7F)};
    while (value >>= 7) reversed.push_back(uint8_t(0x80 | (value & 0x7F)));
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

struct Event {
    int time, order;
    Bytes bytes;
};

Bytes Track(std::vector<Event> events, int end) {
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time != b.time ? a.time < b.time : a.order < b.order; });
    events.push_back({end, 9, {0xFF, 0x2F, 0x00}});
    Bytes body;
    int now = 0;
    for (const Event& e : events) {
        PutDelta(body, uint32_t(e.time - now));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.time;
    }
    Bytes out = {'M', 'T', 'r', 'k'};
    PutBig(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Event Name(const std::string& name) {
    // A track-name meta event: FF 03, the length, the name.
    Event e{0, 0, {}};
    e.bytes.reserve(3 + name.size());
    e.bytes.push_back(0xFF);
    e.bytes.push_back(0x03);
    e.bytes.push_back(uint8_t(name.size()));
    for (char c : name) e.bytes.push_back(uint8_t(c));
    return e;
}

}  // namespace

void MakeSongs(const BuildPaths& paths) {
    std::map<std::string, std::string> madeBy;
    for (const SourceFile& file : ReadSourceFolder(paths, "songs", ".txt")) {
        std::string name;
        int loop = 0, tempo = 0, meter = 4;
        std::vector<Part> parts;
        for (size_t at = 0; at < file.lines.size(); ++at) {
            std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
            if (words.empty()) continue;
            if (words[0] == "song" && words.size() == 2) name = words[1];
            else if (words[0] == "loop" && words.size() == 2) loop = ParseNumber(file, at, words[1], 1, 65535);
            else if (words[0] == "tempo" && words.size() == 2) tempo = ParseNumber(file, at, words[1], 20, 300);
            else if (words[0] == "meter" && words.size() == 2) meter = ParseNumber(file, at, words[1], 1, 12);
            else if (words[0] == "part" && words.size() >= 2) {
                parts.emplace_back();
                ReadPartLine(file, at, words, parts.back());
            } else if (words[0] == "|") {
                if (parts.empty()) Fail(file, at, "bars before the first part");
                ReadBarLine(file, at, parts.back(), meter);
            } else Fail(file, at, "expected song, loop, tempo, meter, part or a line of bars");
        }
        if (name.empty() || parts.empty() || (loop == 0) == (tempo == 0))
            Fail(file, "a song needs its name, its parts, and either a loop length or a tempo");
        auto [made, fresh] = madeBy.emplace(name, file.name);
        if (!fresh) Fail(file, name + " is already made by " + made->second);
        const size_t bars = parts[0].bars.size();
        for (const Part& part : parts)
            if (part.bars.size() != bars)
                Fail(file, part.name + " has " + std::to_string(part.bars.size()) + " bars, " + parts[0].name + " " + std::to_string(bars));
        const int end = int(bars) * meter * kDivision;
        const double beatUs = loop ? loop * kClockTickUs / (double(bars) * meter) : 60000000.0 / tempo;

        std::vector<Bytes> tracks;
        std::vector<Event> conductor = {Name(name), {0, 1, {0xFF, 0x58, 0x04, uint8_t(meter), 0x02, 0x18, 0x08}}};
        Event tempoEvent{0, 2, {0xFF, 0x51, 0x03}};
        PutBig(tempoEvent.bytes, uint32_t(std::lround(beatUs)), 3);
        conductor.push_back(tempoEvent);
        tracks.push_back(Track(conductor, end));
        int nextChannel = 0;
        for (Part& part : parts) {
            if (part.drums) part.channel = kDrumChannel;
            else {
                if (nextChannel == kDrumChannel) ++nextChannel;
                if (nextChannel > 15) Fail(file, "more parts than MIDI channels");
                part.channel = nextChannel++;
            }
            const uint8_t ch = uint8_t(part.channel);
            std::vector<Event> events = {Name(part.name),
                                         {0, 1, {uint8_t(0xB0 | ch), 7, uint8_t(part.volume)}},
                                         {0, 1, {uint8_t(0xB0 | ch), 10, uint8_t(part.pan)}},
                                         {0, 1, {uint8_t(0xB0 | ch), 91, uint8_t(part.reverb)}}};
            if (!part.drums) events.push_back({0, 2, {uint8_t(0xC0 | ch), uint8_t(part.program - 1)}});
            for (const Part::Note& n : part.notes) {
                events.push_back({n.start, 4, {uint8_t(0x90 | ch), uint8_t(n.key), uint8_t(n.velocity)}});
                events.push_back({std::min(n.start + n.length, end), 3, {uint8_t(0x80 | ch), uint8_t(n.key), 0}});
            }
            tracks.push_back(Track(events, end));
        }
        Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
        PutBig(out, uint32_t(tracks.size()), 2);
        PutBig(out, kDivision, 2);
        for (const Bytes& track : tracks) out.insert(out.end(), track.begin(), track.end());
        WriteGameFile(paths, name, out);
    }
}

}  // namespace mkgame
